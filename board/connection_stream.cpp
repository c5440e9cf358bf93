// SPDX-License-Identifier: MIT
#include "connection_stream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// Waits for the socket to become ready for `events` for at most `ms`.
bool Ready(int fd, short events, long long ms) {
    pollfd p{fd, events, 0};
    for (;;) {
        // Clamped to fit poll's int, and kept from going negative, which would make poll wait
        // without limit.
        const int n = poll(&p, 1, (int)std::max(0LL, std::min(ms, 60000LL)));
        // A signal repeats the wait; a timeout or another error is reported as not ready.
        if (n >= 0 || errno != EINTR) return n > 0;
    }
}

} // namespace

ConnectionStream::ConnectionStream(int fd, std::string& bytes, size_t end,
                                   Clock::time_point deadline, std::chrono::milliseconds writeStall,
                                   const std::string& ip, int port)
    : fd_(fd), bytes_(bytes), end_(end), deadline_(deadline), writeStall_(writeStall), ip_(ip),
      port_(port) {}

bool ConnectionStream::Fill() {
    // The deadline is a fixed moment, so a client sending a byte at a time gains no extra time.
    const long long left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (left <= 0 || !Ready(fd_, POLLIN, left)) return false;
    char buf[16 * 1024];
    const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    // 0 means the peer has closed its side; it fails the same way as an error.
    if (n <= 0) return false;
    bytes_.append(buf, (size_t)n);
    return true;
}

bool ConnectionStream::is_readable() const {
    if (at_ < bytes_.size() || at_ >= end_) return true; // bytes, or the frame's end
    const long long left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    return left > 0 && Ready(fd_, POLLIN, left);
}

bool ConnectionStream::is_writable() const {
    // The stall limit starts afresh for each wait, so it bounds a pause and not the whole answer.
    return Ready(fd_, POLLOUT, writeStall_.count());
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (at_ >= end_) return 0;
    if (at_ >= bytes_.size() && !Fill()) return -1;
    // Stops at end_ even when more has arrived: with end_ 100, at_ 90 and 120 bytes held, a read
    // of 64 returns 10.
    const size_t n = std::min({size, bytes_.size() - at_, end_ - at_});
    memcpy(ptr, bytes_.data() + at_, n);
    at_ += n;
    return (ssize_t)n;
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that could
    // end the process.
    const ssize_t n = send(fd_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    // 0 tells the caller that nothing was taken and it may try again; -1 is a real failure.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    return n;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = ip_;
    port = port_;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage a{};
    socklen_t size = sizeof a;
    char host[NI_MAXHOST] = "";
    // On failure ip and port keep the values the caller passed in.
    if (getsockname(fd_, (sockaddr*)&a, &size) != 0 ||
        getnameinfo((sockaddr*)&a, size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return;
    ip = host;
    port = ntohs(a.ss_family == AF_INET6 ? ((sockaddr_in6*)&a)->sin6_port
                                         : ((sockaddr_in*)&a)->sin_port);
}
