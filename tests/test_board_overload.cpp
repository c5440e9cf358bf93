// SPDX-License-Identifier: MIT
// The board under load and abuse answers every connection: a burst beyond its verify queue,
// a declared body far over the limit (answered before any of it is read), a form upload,
// and a database that is down, which is logged as a count, not a line per request. At start
// it removes the temporary files its killed predecessors left, and nobody else's.
#include "support/board_rig.h"

#include "repeated_errors.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One connection written to by hand: the request goes out as given (a body may be left
// unsent), and the answer is read until it is whole, the connection ends or time is up.
struct RawConnection {
    int fd = -1;
    std::string in;
    bool reset = false, closed = false;

    explicit RawConnection(int port) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons((uint16_t)port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(fd, (sockaddr*)&a, sizeof a); // EINPROGRESS: finished by the first poll
    }
    ~RawConnection() { close(fd); }
    RawConnection(const RawConnection&) = delete;

    bool Send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, 10000) <= 0) return false;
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
    // Reads what has arrived; false once nothing more will.
    bool Read() {
        char buf[4096];
        for (;;) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n > 0) {
                in.append(buf, (size_t)n);
                continue;
            }
            if (n == 0) closed = true;
            if (n < 0 && errno == ECONNRESET) reset = true;
            return n < 0 && (errno == EAGAIN || errno == EINTR);
        }
    }
    bool Whole() const {
        const size_t end = in.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        std::smatch m;
        const std::string head = in.substr(0, end);
        if (!std::regex_search(head, m, std::regex("Content-Length: (\\d+)", std::regex::icase)))
            return closed;
        return in.size() - end - 4 >= std::stoul(m[1]);
    }
    int Status() const { return in.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(in.substr(9, 3)) : 0; }
    std::string Body() const {
        const size_t end = in.find("\r\n\r\n");
        return end == std::string::npos ? "" : in.substr(end + 4);
    }
};

// Waits for every connection's answer, at most `limit` in all.
void AwaitAnswers(std::vector<std::unique_ptr<RawConnection>>& all, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        std::vector<pollfd> open;
        for (auto& c : all)
            if (!c->Whole() && !c->closed && !c->reset) open.push_back({c->fd, POLLIN, 0});
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (open.empty() || left.count() <= 0) return;
        poll(open.data(), open.size(), (int)left.count());
        for (auto& c : all)
            if (!c->Whole()) c->Read();
    }
}

std::string Post(const std::string& path, const std::string& headers, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class BoardOverload : public zt::BoardTest {
  protected:
    std::vector<std::string> BoardOptions() const override {
        return {"--verifier", standIn.path, "--verify-workers", "1", "--rate-limit", "0"};
    }
    zt::StandInVerifier standIn;
};

TEST_F(BoardOverload, ABurstFarBeyondTheVerifyQueueIsAnsweredOnEveryConnection) {
    // One worker and four places in its queue; 300 replays arrive together.
    standIn.Behave("sleep 0.2\necho '{\"ok\":false,\"firstBadPass\":60}'\nexit 1");
    std::vector<std::unique_ptr<RawConnection>> all;
    for (int i = 0; i < 300; ++i) all.push_back(std::make_unique<RawConnection>(board.port));
    const std::string request =
        Post("/api/runs", "Content-Type: application/octet-stream\r\nConnection: close\r\n",
             "replay bytes");
    for (auto& c : all) c->Send(request);
    AwaitAnswers(all, std::chrono::seconds(120));
    int verified = 0, busy = 0, reset = 0, silent = 0;
    for (auto& c : all) {
        if (c->Status() == 422) ++verified;
        if (c->Status() == 503) ++busy;
        if (c->reset) ++reset;
        if (c->Status() == 0 && !c->reset) ++silent;
    }
    EXPECT_EQ(reset, 0) << "connections were reset instead of answered";
    EXPECT_EQ(silent, 0) << "connections were never answered";
    EXPECT_EQ(verified + busy, 300);
    EXPECT_GE(busy, 1);
}

TEST_F(BoardOverload, ADeclaredBodyOverTheLimitIsRefusedBeforeItIsSent) {
    const struct {
        const char* what;
        std::string head;
    } cases[] = {
        {"a terabyte to the API",
         "POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999999\r\n\r\n"},
        {"one byte over", "POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Length: 65537\r\n\r\n"},
        {"beyond any integer",
         "POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999999999999999\r\n\r\n"},
        {"a body on a read",
         "GET /api/top HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999999\r\n\r\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<RawConnection>> one;
        one.push_back(std::make_unique<RawConnection>(board.port));
        ASSERT_TRUE(one[0]->Send(c.head)) << c.what;
        // Shorter than the server's own wait for a body that never comes (5 s).
        AwaitAnswers(one, std::chrono::seconds(4));
        EXPECT_EQ(one[0]->Status(), 413) << c.what << ": " << one[0]->in;
        EXPECT_NE(one[0]->Body().find("at most 65536 bytes"), std::string::npos) << c.what;
    }
    EXPECT_EQ(zt::Get(board.port, "/healthz").status, 200);
}

TEST_F(BoardOverload, AFormUploadIsToldToSendTheFileItself) {
    const std::string boundary = "zzBOUNDARYzz";
    const struct {
        const char* what;
        std::string type, body;
    } cases[] = {
        {"multipart", "multipart/form-data; boundary=" + boundary,
         "--" + boundary +
             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"r.ztr\"\r\n"
             "Content-Type: application/octet-stream\r\n\r\nZTRP...\r\n--" +
             boundary + "--\r\n"},
        {"multipart without its boundary", "multipart/form-data", "whatever"},
        {"url-encoded", "application/x-www-form-urlencoded", "replay=ZTRP"},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<RawConnection>> one;
        one.push_back(std::make_unique<RawConnection>(board.port));
        ASSERT_TRUE(one[0]->Send(Post("/api/runs", "Content-Type: " + c.type + "\r\n", c.body)));
        AwaitAnswers(one, std::chrono::seconds(30));
        EXPECT_EQ(one[0]->Status(), 400) << c.what << ": " << one[0]->in;
        const zt::Json error = zt::ParseJson(one[0]->Body());
        EXPECT_NE(error["error"].text.find("not a form"), std::string::npos) << one[0]->in;
    }
    EXPECT_EQ(cluster->Sql("SELECT count(*) FROM runs", database), "0");
}

TEST(RepeatedErrorsLog, TheFirstAtOnceThenOneLineAnIntervalWithTheCount) {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    {
        RepeatedErrors log(out, std::chrono::seconds(10));
        const auto t0 = RepeatedErrors::Clock::now();
        auto at = [&](int s) { return t0 + std::chrono::seconds(s); };
        log.Note("a", at(0));
        log.Note("b", at(1));
        log.Note("c", at(2));
        log.Flush(at(5)); // too soon
        log.Flush(at(10));
        log.Note("d", at(11));
        log.Flush(at(30));
        log.Note("e", at(45)); // after a quiet spell: at once
        log.Note("f\n\tsecond line", at(46));
        log.Flush(at(47), true); // stopping
    }
    fclose(out);
    EXPECT_EQ(std::string(text, size), "zentaris-board: a\n"
                                       "zentaris-board: 2 more like it in 10 s, the last: c\n"
                                       "zentaris-board: 1 more like it in 20 s, the last: d\n"
                                       "zentaris-board: e\n"
                                       "zentaris-board: 1 more like it in 2 s, the last: f second "
                                       "line\n");
    free(text);
}

// Lines on the board's stderr about failed requests to `path`, and how many failures they
// count between them (a line alone is one; "N more like it" adds N).
std::pair<int, int> FailureLines(const std::string& err, const std::string& path) {
    int lines = 0, failures = 0;
    std::istringstream in(err);
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (line.find(path + ": ") == std::string::npos) continue;
        ++lines;
        failures +=
            std::regex_search(line, m, std::regex("(\\d+) more like it")) ? std::stoi(m[1]) : 1;
    }
    return {lines, failures};
}

TEST_F(BoardOverload, WithTheDatabaseDownEachIntervalLogsOneLineWithACount) {
    zt::PgCluster own;
    ASSERT_TRUE(own.Running()) << own.Log();
    zt::BoardProcess b = zt::StartBoard(own.Conninfo(own.NewDatabase()), logs);
    ASSERT_GT(b.pid, 0) << b.Stderr();
    ASSERT_EQ(zt::Get(b.port, "/api/runs/1").status, 404);
    own.Stop();
    const int requests = 120;
    const auto start = Clock::now();
    for (int i = 0; i < requests; ++i) {
        const zt::Reply r = zt::Get(b.port, "/api/runs/1");
        ASSERT_EQ(r.status, 503) << r.body;
        EXPECT_FALSE(r.retryAfter.empty());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(zt::StopBoard(b), 0) << b.Stderr();
    // Every failure is counted, on a line at once for the first and one line for each ten
    // seconds after (the last when the server stops).
    const auto [lines, failures] = FailureLines(b.Stderr(), "GET /api/runs/1");
    EXPECT_EQ(failures, requests) << b.Stderr();
    EXPECT_LE(lines, 2 + (int)(seconds / 10)) << b.Stderr();
    EXPECT_GE(lines, 1);
}

TEST_F(BoardOverload, AtStartOnlyLeftoversOfServersThatAreGoneAreRemoved) {
    zt::TempDir tmp;
    const std::string noSuchPid = "4194305"; // above the largest pid Linux hands out
    const std::string running = std::to_string(getpid());
    zt::WriteFile(tmp / "elsewhere", "not the board's");
    const struct {
        std::string name;
        bool old, removed;
    } cases[] = {
        {"zentaris-board-" + noSuchPid + "-AbC123", true, true},
        {"zentaris-board-Xy9876", true, true}, // named before the pid was part of the name
        {"zentaris-board-" + running + "-AbC123", true, false},    // its server still runs
        {"zentaris-board-" + noSuchPid + "-New123", false, false}, // too fresh to be sure
        {"zentaris-board-Fresh1", false, false},
        {"zentaris-board-notes.txt", true, false},
        {"other-file", true, false},
    };
    const timespec longAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (const auto& c : cases) {
        zt::WriteFile(tmp / c.name, "replay");
        if (c.old) utimensat(AT_FDCWD, (tmp / c.name).c_str(), longAgo, 0);
    }
    // Not plain files of its own: a link and a folder by the board's names.
    const std::string link = tmp / ("zentaris-board-" + noSuchPid + "-Link12");
    const std::string folder = tmp / ("zentaris-board-" + noSuchPid + "-Dir123");
    ASSERT_EQ(symlink((tmp / "elsewhere").c_str(), link.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    utimensat(AT_FDCWD, link.c_str(), longAgo, AT_SYMLINK_NOFOLLOW);
    utimensat(AT_FDCWD, folder.c_str(), longAgo, 0);

    setenv("TMPDIR", tmp.path.c_str(), 1);
    Restart();
    unsetenv("TMPDIR");
    for (const auto& c : cases) EXPECT_EQ(zt::FileExists(tmp / c.name), !c.removed) << c.name;
    EXPECT_TRUE(zt::FileExists(link));
    EXPECT_TRUE(zt::FileExists(tmp / "elsewhere"));
    EXPECT_TRUE(zt::FileExists(folder));
    EXPECT_NE(board.Stderr().find("removed 2 stale temporary files"), std::string::npos)
        << board.Stderr();
}

} // namespace
