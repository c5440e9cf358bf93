// SPDX-License-Identifier: MIT
#include "support/raw_connection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>

namespace zt {

// Speaks HTTP over a non-blocking loopback socket, gathering what arrives in `in` and working out
// answers from that text. The parsing methods look only at the first answer in the buffer, and
// Next drops it so that the following one moves to the front. The waiting functions alternate poll
// and Read until the answer is whole, the connection ends or a deadline passes.
RawConnection::RawConnection(int port, const std::string& from) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (!from.empty()) {
        // The port stays 0, so only the address is fixed and the kernel picks the port.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        bind(fd, (sockaddr*)&local, sizeof local);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, (sockaddr*)&a, sizeof a); // EINPROGRESS: finished by the first poll
}

RawConnection::~RawConnection() {
    close(fd);
}

bool RawConnection::Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        pollfd p{fd, POLLOUT, 0};
        // The ten seconds apply to each wait, not to the whole send.
        if (poll(&p, 1, 10000) <= 0) return false;
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of a signal that would
        // end the test program. A short write only advances `done`.
        ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n < 0) {
            reset = errno == ECONNRESET || errno == EPIPE;
            return false;
        }
        done += (size_t)n;
    }
    return true;
}

bool RawConnection::Read() {
    char buf[16384];
    for (;;) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            in.append(buf, (size_t)n);
            continue;
        }
        if (n == 0) closed = true;
        if (n < 0 && errno == ECONNRESET) reset = true;
        // EAGAIN means drained for now with the connection still open; the end of the stream or
        // another error gives false.
        return n < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

std::string RawConnection::Head() const {
    const size_t end = in.find("\r\n\r\n");
    // Keeps the last header's line end, which the pattern in Header needs to match that line.
    return end == std::string::npos ? "" : in.substr(0, end + 2);
}

std::string RawConnection::Header(const std::string& name) const {
    std::smatch m;
    const std::string head = Head();
    // The leading line break ties the name to the start of a line. The name goes into the pattern
    // unescaped.
    if (!std::regex_search(head, m,
                           std::regex("\r\n" + name + ": ([^\r]*)\r\n", std::regex::icase)))
        return "";
    return m[1];
}

bool RawConnection::Whole() const {
    const size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const std::string length = Header("Content-Length");
    // Without a length, only the close marks the end of the body.
    if (length.empty()) return closed;
    return in.size() - end - 4 >= std::stoull(length);
}

int RawConnection::Status() const {
    // In "HTTP/1.1 404 Not Found" the three characters from index 9 are 404.
    return in.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(in.substr(9, 3)) : 0;
}

std::string RawConnection::Body() const {
    const size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos) return "";
    const std::string length = Header("Content-Length");
    return in.substr(end + 4, length.empty() ? std::string::npos : std::stoull(length));
}

void RawConnection::Next() {
    const size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos) return in.clear();
    // Without a Content-Length, Body is all the rest, so this empties the buffer.
    in.erase(0, end + 4 + Body().size());
}

void AwaitAnswers(std::vector<std::unique_ptr<RawConnection>>& all,
                  std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // Rebuilt each time round, so finished connections no longer wake the poll.
        std::vector<pollfd> open;
        for (auto& c : all)
            if (!c->Whole() && !c->closed && !c->reset) open.push_back({c->fd, POLLIN, 0});
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (open.empty() || left.count() <= 0) return;
        poll(open.data(), open.size(), (int)left.count());
        // Reading without checking which sockets are ready is fine, as an idle one returns at
        // once.
        for (auto& c : all)
            if (!c->Whole()) c->Read();
    }
}

namespace {

template <class Done>
void AwaitUntil(RawConnection& c, std::chrono::milliseconds limit, Done done) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    while (!done() && !c.closed && !c.reset) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd p{c.fd, POLLIN, 0};
        poll(&p, 1, (int)left.count());
        c.Read();
    }
}

} // namespace

void AwaitAnswer(RawConnection& c, std::chrono::milliseconds limit) {
    AwaitUntil(c, limit, [&] { return c.Whole(); });
}

void AwaitClose(RawConnection& c, std::chrono::milliseconds limit) {
    // The condition is never met, so only a close, a reset or the limit ends the wait.
    AwaitUntil(c, limit, [] { return false; });
}

} // namespace zt
