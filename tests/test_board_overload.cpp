// SPDX-License-Identifier: MIT
// The board under load and abuse answers every connection: a burst beyond its verify queue,
// a declared body far over the limit (answered before any of it is read), a form upload,
// and a database that is down, which is logged as a count, not a line per request. At start
// it removes the temporary files its killed predecessors left, and nobody else's.
#include "support/board_rig.h"
#include "support/raw_connection.h"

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
using zt::AwaitAnswers;
using zt::RawConnection;

std::string Post(const std::string& path, const std::string& headers, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class BoardOverload : public zt::BoardTest {
  protected:
    std::vector<std::string> BoardOptions() const override {
        // Every connection comes from one address here: no cap on them.
        return {"--verifier",   standIn.path, "--verify-workers",          "1",
                "--rate-limit", "0",          "--connections-per-address", "0"};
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

// A body the board will not read is refused from the head alone, before any of it comes,
// so no client waits for a timeout: a length over the limit (413, also to a client that
// waits to hear "100 Continue" first), a length given twice or not a number (400).
TEST_F(BoardOverload, ABodyDeclaredWrongIsRefusedBeforeItIsSent) {
    const std::string post = "POST /api/runs HTTP/1.1\r\nHost: x\r\n";
    const struct {
        const char* what;
        std::string head;
        int status;
        const char* says;
    } cases[] = {
        {"a terabyte to the API", post + "Content-Length: 999999999999\r\n\r\n", 413,
         "at most 65536 bytes"},
        {"one byte over", post + "Content-Length: 65537\r\n\r\n", 413, "at most 65536 bytes"},
        {"beyond any integer", post + "Content-Length: 99999999999999999999999\r\n\r\n", 413,
         "at most 65536 bytes"},
        {"a body on a read",
         "GET /api/top HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999999\r\n\r\n", 413,
         "at most 65536 bytes"},
        {"a gibibyte, asking to continue first",
         post + "Expect: 100-continue\r\nContent-Length: 1073741824\r\n\r\n", 413,
         "at most 65536 bytes"},
        {"the length twice", post + "Content-Length: 10\r\nContent-Length: 10\r\n\r\n", 400,
         "more than once"},
        {"two lengths", post + "Content-Length: 10\r\nContent-Length: 20\r\n\r\n", 400,
         "more than once"},
        {"a negative length", post + "Content-Length: -1\r\n\r\n", 400, "whole number"},
        {"a signed length", post + "Content-Length: +10\r\n\r\n", 400, "whole number"},
    };
    for (const auto& c : cases) {
        RawConnection one(board.port);
        ASSERT_TRUE(one.Send(c.head)) << c.what;
        // Much shorter than the server's own wait for a body that never comes (5 s).
        zt::AwaitAnswer(one, std::chrono::milliseconds(1500));
        EXPECT_EQ(one.Status(), c.status) << c.what << ": " << one.in;
        EXPECT_NE(one.Body().find(c.says), std::string::npos) << c.what << ": " << one.in;
        EXPECT_EQ(one.Header("Connection"), "close") << c.what;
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
