// SPDX-License-Identifier: MIT
#include "guarded_server.h"

#include "byte_ranges.h"
#include "connection_stream.h"
#include "request_framing.h"

#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Descriptors kept back from the connections: the database's, the verifiers' pipes, files.
constexpr int ReservedFiles = 64;
// A connection ended with a short answer is read from (and what comes thrown away) for a
// while before it is closed: closed with the client's bytes unread, it would be reset, and
// the client might lose the answer.
constexpr auto LingerTime = std::chrono::seconds(2);
constexpr size_t MaxLingering = 1024;
// While no request waits for a worker, a worker that has answered one stays by its connection
// this long for the next: a client that asks again at once is served without a round trip
// through the reception.
constexpr int NextRequestWaitMs = 5;

// Set by the post-routing handler when an answer closes its connection.
thread_local bool answerCloses = false;

// Where a client is, for counting its connections: an IPv4 address, or an IPv6 address's
// first 64 bits (one subscriber's network; an IPv4 address mapped into IPv6 is IPv4).
std::string AddressKey(const sockaddr_storage& a) {
    char text[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET) {
        inet_ntop(AF_INET, &((const sockaddr_in&)a).sin_addr, text, sizeof text);
        return text;
    }
    if (a.ss_family != AF_INET6) return "";
    const in6_addr& six = ((const sockaddr_in6&)a).sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&six)) {
        inet_ntop(AF_INET, six.s6_addr + 12, text, sizeof text);
        return text;
    }
    in6_addr prefix{};
    memcpy(prefix.s6_addr, six.s6_addr, 8);
    inet_ntop(AF_INET6, &prefix, text, sizeof text);
    return std::string(text) + "/64";
}

// A short answer written by the reception itself, before any handler: sent if the socket
// takes it at once, never waited for.
void Answer(int fd, int status, const char* reason, const std::string& message) {
    const std::string body = "{\"error\":\"" + message + "\"}\n";
    const std::string text =
        "HTTP/1.1 " + std::to_string(status) + " " + reason +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n" + (status == 503 ? "Retry-After: 10\r\n" : "") + "\r\n" + body;
    (void)!send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

int FileLimit() {
    rlimit r{};
    return getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < 1u << 30 ? (int)r.rlim_cur : 1 << 20;
}

} // namespace

// The library's task queue, which it hands each accepted socket: the reception, which holds
// the connections, and the workers, which run the requests.
class GuardedServer::Reception : public httplib::TaskQueue {
  public:
    explicit Reception(GuardedServer& server);
    ~Reception() override;
    // The library's accepting thread runs process_and_close_socket here, which admits.
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override;
    void Admit(int fd);

  private:
    enum class State { Waiting, Receiving, Working };
    enum class Next { Closed, Waits, Ready }; // Ready: in ready_, for a worker
    struct Connection {
        uint64_t id;
        int fd;
        std::string ip, key;
        int port = 0;
        State state = State::Waiting;
        std::string bytes;    // received and not yet handled
        size_t scanned = 0;   // bytes searched for the head's end
        size_t headEnd = 0;   // 0: the head is not in yet
        RequestFrame frame;   // once it is
        int served = 0;       // requests answered on it
        bool started = false; // a byte of the request waited for has come
        Clock::time_point since, deadline;
    };

    void Poll();
    void Work();
    bool Serve(Connection& c);
    Next Receive(Connection& c, Clock::time_point now);
    Next Look(Connection& c, Clock::time_point now); // what the bytes received mean
    void Keep(Connection& c, Clock::time_point now); // for the next request
    void Close(uint64_t id);
    void Refuse(int fd, int status, const char* reason, const std::string& message);
    void Linger(int fd);
    bool EvictIdle(const std::string& key); // "": of any address
    bool EvictSlowest();
    void Wake();

    GuardedServer& server_;
    const ConnectionLimits limits_;
    int total_;
    int wake_;
    std::mutex mutex_;
    std::condition_variable work_;
    bool stopping_ = false;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::unique_ptr<Connection>> connections_;
    std::map<std::string, int> perAddress_;
    std::deque<Connection*> ready_;              // requests in whole, for the workers
    std::map<int, Clock::time_point> lingering_; // closing sockets, and when they close at last
    std::thread poller_;
    std::vector<std::thread> workers_;
};

GuardedServer::Reception::Reception(GuardedServer& server)
    : server_(server), limits_(server.limits_),
      total_(limits_.total > 0 ? limits_.total : FileLimit() - ReservedFiles),
      wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (total_ < 1) total_ = 1;
    poller_ = std::thread([this] { Poll(); });
    for (int i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { Work(); });
}

GuardedServer::Reception::~Reception() {
    shutdown();
    close(wake_);
    server_.reception_ = nullptr;
}

void GuardedServer::Reception::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ && !poller_.joinable()) return;
        stopping_ = true;
    }
    Wake();
    work_.notify_all();
    if (poller_.joinable()) poller_.join();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    while (!connections_.empty()) Close(connections_.begin()->first);
    for (const auto& [fd, until] : lingering_) close(fd);
    lingering_.clear();
}

void GuardedServer::Reception::Wake() {
    const uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
}

void GuardedServer::Reception::Admit(int fd) {
    sockaddr_storage a{};
    socklen_t size = sizeof a;
    char host[NI_MAXHOST] = "";
    if (getpeername(fd, (sockaddr*)&a, &size) != 0 ||
        getnameinfo((sockaddr*)&a, size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) {
        close(fd);
        return;
    }
    const int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->ip = host;
    c->key = AddressKey(a);
    c->port =
        ntohs(a.ss_family == AF_INET6 ? ((sockaddr_in6&)a).sin6_port : ((sockaddr_in&)a).sin_port);
    std::lock_guard<std::mutex> lock(mutex_);
    const bool crowded =
        limits_.perAddress > 0 && perAddress_[c->key] >= limits_.perAddress && !EvictIdle(c->key);
    if (stopping_ || crowded ||
        ((int)connections_.size() >= total_ && !EvictIdle("") && !EvictSlowest())) {
        if (perAddress_[c->key] == 0) perAddress_.erase(c->key);
        Refuse(fd, 503, "Service Unavailable",
               crowded ? "too many connections from this address" : "too many connections");
        return;
    }
    c->id = nextId_++;
    c->since = Clock::now();
    c->deadline = c->since + limits_.head;
    ++perAddress_[c->key];
    connections_[c->id] = std::move(c);
    Wake();
}

void GuardedServer::Reception::Close(uint64_t id) {
    auto i = connections_.find(id);
    if (i == connections_.end()) return;
    if (i->second->fd >= 0) close(i->second->fd);
    if (--perAddress_[i->second->key] <= 0) perAddress_.erase(i->second->key);
    connections_.erase(i);
}

// A short answer, and the socket left to linger: it no longer counts as a connection.
void GuardedServer::Reception::Refuse(int fd, int status, const char* reason,
                                      const std::string& message) {
    Answer(fd, status, reason, message);
    Linger(fd);
}

void GuardedServer::Reception::Linger(int fd) {
    if (lingering_.size() >= MaxLingering || ::shutdown(fd, SHUT_WR) != 0) {
        close(fd);
        return;
    }
    lingering_[fd] = Clock::now() + LingerTime;
    Wake();
}

// The connection that has waited longest for its client's next request.
bool GuardedServer::Reception::EvictIdle(const std::string& key) {
    Connection* oldest = nullptr;
    for (auto& [id, c] : connections_)
        if (c->state == State::Waiting && c->served > 0 && !c->started &&
            (key.empty() || c->key == key) && (!oldest || c->since < oldest->since))
            oldest = c.get();
    if (!oldest) return false;
    Close(oldest->id);
    return true;
}

// The request that has been arriving longest: an honest client's is in at once.
bool GuardedServer::Reception::EvictSlowest() {
    Connection* slowest = nullptr;
    for (auto& [id, c] : connections_)
        if (c->state != State::Working && (!slowest || c->since < slowest->since))
            slowest = c.get();
    if (!slowest) return false;
    const int fd = slowest->fd;
    slowest->fd = -1; // lingers
    Close(slowest->id);
    Refuse(fd, 503, "Service Unavailable", "too many connections");
    return true;
}

void GuardedServer::Reception::Poll() {
    std::vector<pollfd> fds;
    std::vector<uint64_t> ids;
    for (;;) {
        auto next = Clock::now() + std::chrono::seconds(1);
        fds.assign(1, pollfd{wake_, POLLIN, 0});
        ids.assign(1, 0);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            for (auto& [id, c] : connections_) {
                if (c->state == State::Working) continue;
                fds.push_back({c->fd, POLLIN, 0});
                ids.push_back(id);
                next = std::min(next, c->deadline);
            }
            for (const auto& [fd, until] : lingering_) {
                fds.push_back({fd, POLLIN, 0});
                ids.push_back(0);
                next = std::min(next, until);
            }
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            next - Clock::now() + std::chrono::milliseconds(1));
        if (poll(fds.data(), fds.size(), (int)std::max<long long>(0, wait.count())) < 0 &&
            errno != EINTR)
            continue;
        uint64_t drained;
        if (fds[0].revents) (void)!::read(wake_, &drained, sizeof drained);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        const auto now = Clock::now();
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            if (ids[i] == 0) { // lingering: what comes is thrown away, until the client is done
                char buf[16 * 1024];
                ssize_t n;
                while ((n = recv(fds[i].fd, buf, sizeof buf, MSG_DONTWAIT)) > 0) {}
                if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    close(fds[i].fd);
                    lingering_.erase(fds[i].fd);
                }
                continue;
            }
            auto c = connections_.find(ids[i]);
            if (c != connections_.end() && c->second->state != State::Working &&
                Receive(*c->second, now) == Next::Ready)
                work_.notify_one();
        }
        for (auto i = lingering_.begin(); i != lingering_.end();) {
            if (i->second > now) {
                ++i;
                continue;
            }
            close(i->first);
            i = lingering_.erase(i);
        }
        std::vector<uint64_t> late;
        for (auto& [id, c] : connections_)
            if (c->state != State::Working && c->deadline <= now) late.push_back(id);
        for (uint64_t id : late) {
            Connection& c = *connections_[id];
            // A client that has begun a request hears why it ends; an idle one is just closed.
            const int fd = c.fd;
            const bool started = c.started;
            if (started) c.fd = -1;
            Close(id);
            if (started) Refuse(fd, 408, "Request Timeout", "the request did not arrive in time");
        }
    }
}

GuardedServer::Reception::Next GuardedServer::Reception::Receive(Connection& c,
                                                                 Clock::time_point now) {
    char buf[16 * 1024];
    for (;;) {
        // No more than the request needs, and a head no longer than the limit allows.
        const size_t wanted = c.headEnd ? c.headEnd + c.frame.bodyLength : limits_.headBytes + 1;
        if (c.bytes.size() >= wanted) break;
        const ssize_t n =
            recv(c.fd, buf, std::min(sizeof buf, wanted - c.bytes.size()), MSG_DONTWAIT);
        if (n > 0) {
            c.bytes.append(buf, (size_t)n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
        Close(c.id); // the client has gone (or closed its side before its request was in)
        return Next::Closed;
    }
    return Look(c, now);
}

GuardedServer::Reception::Next GuardedServer::Reception::Look(Connection& c,
                                                              Clock::time_point now) {
    if (!c.started && !c.bytes.empty()) {
        c.started = true;
        // A kept connection's request has `head` from its first byte; a new connection's,
        // from its opening.
        if (c.served > 0) {
            c.since = now;
            c.deadline = now + limits_.head;
        }
    }
    if (!c.headEnd) {
        c.headEnd = HeadEnd(c.bytes, c.scanned);
        c.scanned = c.bytes.size();
        if (!c.headEnd && c.bytes.size() <= limits_.headBytes) return Next::Waits;
        if (!c.headEnd || c.headEnd > limits_.headBytes) {
            const int fd = c.fd;
            c.fd = -1;
            Close(c.id);
            Refuse(fd, 431, "Request Header Fields Too Large",
                   "a request's head is at most " + std::to_string(limits_.headBytes) + " bytes");
            return Next::Closed;
        }
        c.frame = FrameRequest(c.bytes, c.headEnd, limits_.bodyBytes);
        const long long bodyMs = (long long)(c.frame.bodyLength * 1000 / limits_.bodyRate);
        c.deadline = now + limits_.head + std::chrono::milliseconds(bodyMs);
    }
    if (c.frame.framed && c.bytes.size() < c.headEnd + c.frame.bodyLength) {
        c.state = State::Receiving;
        return Next::Waits;
    }
    c.state = State::Working;
    ready_.push_back(&c);
    return Next::Ready;
}

void GuardedServer::Reception::Keep(Connection& c, Clock::time_point now) {
    c.bytes.erase(0, c.headEnd + c.frame.bodyLength);
    c.headEnd = c.scanned = 0;
    c.frame = RequestFrame{};
    c.started = false;
    c.since = now;
    c.deadline = now + limits_.keepAlive;
}

void GuardedServer::Reception::Work() {
    for (;;) {
        Connection* c;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            work_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
            if (ready_.empty()) return;
            c = ready_.front();
            ready_.pop_front();
        }
        const bool keep = Serve(*c);
        bool stay;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!keep || stopping_) {
                Close(c->id);
                continue;
            }
            Keep(*c, Clock::now());
            stay = ready_.empty() && c->bytes.empty();
        }
        // Still this worker's: nothing else reads the connection, and nothing closes it.
        if (stay) {
            pollfd p{c->fd, POLLIN, 0};
            poll(&p, 1, NextRequestWaitMs);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            Close(c->id);
            continue;
        }
        // What came is looked at here; a request that is whole waits in ready_ for this worker
        // (or the next free one), anything less goes back to the reception.
        c->state = State::Waiting;
        if (Receive(*c, Clock::now()) == Next::Waits) Wake();
    }
}

// Runs the request through the library; whether the connection can carry another.
bool GuardedServer::Reception::Serve(Connection& c) {
    const size_t end = c.frame.framed ? c.headEnd + c.frame.bodyLength : std::string::npos;
    // An unframed body has its own time: a grace, then the least rate for the largest body.
    const auto deadline =
        Clock::now() + limits_.head +
        std::chrono::milliseconds((long long)(limits_.bodyBytes * 1000 / limits_.bodyRate));
    ConnectionStream stream(c.fd, c.bytes, end, deadline, limits_.writeStall, c.ip, c.port);
    bool stopping;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping = stopping_;
    }
    const bool last = !c.frame.framed || stopping || c.served + 1 >= limits_.requestsPerConnection;
    bool clientCloses = false, answered = false;
    answerCloses = false;
    try {
        answered = server_.process_request(stream, last, clientCloses,
                                           [](httplib::Request& req) { req.ranges.clear(); });
    } catch (...) {
        answered = false;
    }
    ++c.served;
    // A handler that left its body unread leaves bytes that are no request.
    return answered && !last && !clientCloses && !answerCloses && stream.Read() == end;
}

GuardedServer::GuardedServer(const ConnectionLimits& limits) : limits_(limits) {
    // What the library says in its Keep-Alive header.
    set_keep_alive_timeout(std::max<time_t>(1, limits_.keepAlive.count() / 1000));
    set_keep_alive_max_count((size_t)limits_.requestsPerConnection);
    new_task_queue = [this] {
        reception_ = new Reception(*this);
        return reception_;
    };
    set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        AnswerRange(req, res);
        if (res.get_header_value("Connection") == "close") answerCloses = true;
    });
}

GuardedServer::~GuardedServer() = default;

bool GuardedServer::process_and_close_socket(socket_t sock) {
    reception_->Admit(sock);
    return true;
}
