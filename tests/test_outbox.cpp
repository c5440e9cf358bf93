// SPDX-License-Identifier: MIT
// The outbox and its sender, in-process: files queued and listed, damaged and foreign files
// left alone, what each answer of the board does to a queued run, and the sender against a
// small stand-in board on the loopback.
#include "support/test_support.h"

#include "app/settings.h"

#include "online/board.h"
#include "online/outbox.h"
#include "online/submitter.h"
#include "replay/replay_file.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <deque>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A short named score-attack replay the decoder accepts; `seed` tells them apart.
std::vector<uint8_t> RunBytes(uint64_t seed, bool named = true) {
    // One static object serves every call, so the reset on the next line is what keeps an earlier
    // call's fields out of this replay.
    static Replay r;
    r = Replay{};
    r.seed = seed;
    for (int& level : r.paramLevel) level = 3;
    r.named = named;
    r.name[0] = 'B', r.name[1] = 'A', r.name[2] = 'D';
    r.results.passes = 10;
    // Derived from the same 10 that goes into results.passes; change the two together so the
    // replay stays consistent with itself.
    r.hashCount = ReplayHashCount(10);
    return EncodeReplay(r);
}

// Copies by range, so zero bytes inside a replay survive; going through a C string would cut the
// text at the first one.
std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(Outbox, QueuedFilesAreListedOldestFirstUnderNamesOfTheirOwn) {
    zt::TempDir dir;
    const std::string box = dir / "outbox";
    EXPECT_TRUE(ListOutbox(box).empty()); // no folder yet
    ASSERT_TRUE(QueueOutboxFile(box, "20261215-101500-990", RunBytes(1)));
    // The same stem a second time must not overwrite the first run: the later file gets "-2"
    // before its extension.
    ASSERT_TRUE(QueueOutboxFile(box, "20261215-101500-990", RunBytes(2)));
    ASSERT_TRUE(QueueOutboxFile(box, "20261214-235959-10", RunBytes(3)));
    // The order follows the names, not the calls. Run 3 was queued last but carries the earlier
    // stamp, and "-990-2.ztr" comes before "-990.ztr" because '-' sorts before '.'.
    const std::vector<std::string> want = {"20261214-235959-10.ztr", "20261215-101500-990-2.ztr",
                                           "20261215-101500-990.ztr"};
    ASSERT_EQ(ListOutbox(box), want); // and no temporary file left beside them
    // The seeds tie each name to its contents: seed 1 still sits under the plain name and seed 2
    // under the "-2" name, so neither run replaced the other.
    for (auto [name, seed] : {std::pair{want[0], 3}, {want[1], 2}, {want[2], 1}}) {
        std::vector<uint8_t> bytes;
        std::string reason;
        ASSERT_TRUE(ReadOutboxFile(box, name, bytes, reason)) << name << ": " << reason;
        EXPECT_EQ(bytes, RunBytes(seed)) << name;
    }
    EXPECT_TRUE(RemoveOutboxFile(box, want[1]));
    EXPECT_TRUE(RemoveOutboxFile(box, want[1])); // already gone is gone
    EXPECT_EQ(ListOutbox(box), (std::vector<std::string>{want[0], want[2]}));
    // Where no outbox can be made the run is not queued, and the game goes on.
    zt::WriteFile(dir / "taken", "a file");
    // A regular file already holds the folder's name, so no folder can be made there and queueing
    // has to report false.
    EXPECT_FALSE(QueueOutboxFile(dir / "taken", "run", RunBytes(4)));
}

TEST(Outbox, DamagedAndForeignFilesAreSkippedNeverSent) {
    zt::TempDir dir;
    const std::string box = dir / "outbox";
    ASSERT_TRUE(QueueOutboxFile(box, "good", RunBytes(1)));
    zt::WriteFile(box + "/notes.txt", "mine");
    zt::WriteFile(box + "/.half.ztr.tmp", "x");
    // The bytes are a valid run, so the leading dot alone must keep this one off the list.
    zt::WriteFile(box + "/.hidden.ztr", Text(RunBytes(2)));
    // The folder, the link and the pipe all end in .ztr, so the extension is not enough to go by.
    // The link even leads to a good run, and opening a pipe that has no writer would block the
    // reader.
    mkdir((box + "/folder.ztr").c_str(), 0755);
    ASSERT_EQ(symlink("good.ztr", (box + "/link.ztr").c_str()), 0);
    mkfifo((box + "/pipe.ztr").c_str(), 0644);
    EXPECT_EQ(ListOutbox(box), std::vector<std::string>{"good.ztr"});

    std::string truncated = Text(RunBytes(3));
    truncated.resize(truncated.size() - 5);
    // Each entry spoils one thing: no bytes, no replay at all, the last 5 bytes missing, a run
    // without a name, and a size one byte over the limit.
    const struct {
        const char* name;
        std::string bytes;
    } bad[] = {
        {"empty.ztr", ""},
        {"garbage.ztr", "not a replay at all, just words"},
        {"truncated.ztr", truncated},
        {"unnamed.ztr", Text(RunBytes(4, false))},
        {"huge.ztr", std::string(MaxReplayBytes + 1, 'Z')},
    };
    for (const auto& b : bad) {
        zt::WriteFile(box + "/" + b.name, b.bytes);
        std::vector<uint8_t> bytes;
        std::string reason;
        // A refusal has to come with a reason, since the sender prints it in its "skipped" line.
        EXPECT_FALSE(ReadOutboxFile(box, b.name, bytes, reason)) << b.name;
        EXPECT_FALSE(reason.empty()) << b.name;
    }
    EXPECT_EQ(ListOutbox(box).size(), 1 + std::size(bad)); // listed, to be skipped when read
}

TEST(BoardAnswers, EachStatusRemovesOrKeepsTheRun) {
    // Answers that concern a single run (such as 400 or 413) keep it and let the sweep go on to
    // the next file. Answers that speak for the board as a whole (429, 5xx, or none) end the
    // sweep, as the next run would fare no better. No row both removes a run and ends the sweep.
    const struct {
        int status;
        BoardOutcome outcome;
        bool removes, endsSweep;
    } cases[] = {
        {201, BoardOutcome::Accepted, true, false},
        {409, BoardOutcome::AlreadyOnBoard, true, false},
        {422, BoardOutcome::Refused, true, false},
        {200, BoardOutcome::Kept, false, false}, // not what the board answers: not a yes
        {302, BoardOutcome::Kept, false, false},
        {400, BoardOutcome::Kept, false, false},
        {404, BoardOutcome::Kept, false, false}, // no board at that address
        {413, BoardOutcome::Kept, false, false},
        {429, BoardOutcome::KeptBoardAway, false, true},
        {500, BoardOutcome::KeptBoardAway, false, true},
        {503, BoardOutcome::KeptBoardAway, false, true},
        {0, BoardOutcome::KeptBoardAway, false, true}, // no answer at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(OutcomeOfStatus(c.status), c.outcome);
        EXPECT_EQ(RemovesRun(c.outcome), c.removes);
        EXPECT_EQ(EndsSweep(c.outcome), c.endsSweep);
    }
}

// The one line the window's stderr and the page's corner both show for an answer.
TEST(BoardAnswers, EachOutcomeSaysWhatBecameOfTheRun) {
    // The error text is used differently by status: 409 ignores it, 422 prints "?" when it is
    // empty, and a kept run adds it after a comma only if there is one. With status 0 the noAnswer
    // text takes the place of "the board answered".
    const struct {
        int status;
        const char *id, *rank, *error, *noAnswer, *line;
    } cases[] = {
        {201, "42", "7", "", "", "run 42 accepted, rank 7"},
        {409, "?", "?", "already there", "", "run R.ztr already on the board"},
        {422, "?", "?", "score differs", "", "run R.ztr refused: score differs"},
        {422, "?", "?", "", "", "run R.ztr refused: ?"},
        {404, "?", "?", "", "", "run R.ztr kept for later: the board answered 404"},
        {503, "?", "?", "busy", "", "run R.ztr kept for later: the board answered 503, busy"},
        {0, "?", "?", "", "cannot reach http://b",
         "run R.ztr kept for later: cannot reach http://b"},
    };
    for (const auto& c : cases) {
        BoardAnswer a;
        a.status = c.status;
        a.id = c.id;
        a.rank = c.rank;
        a.error = c.error;
        a.noAnswer = c.noAnswer;
        EXPECT_EQ(DescribeOutcome(OutcomeOfStatus(c.status), "R.ztr", a), c.line);
    }
}

TEST(BoardUrls, OnlyPlainHttpAddressesAreTaken) {
    // A good address splits into origin and prefix, and a trailing slash is dropped so that
    // "/api/runs" can be appended directly: ".../zentaris/" gives the prefix "/zentaris". Both
    // http and https pass, but only in lower case. Ports 0 and 65536 lie just outside the valid
    // range on either side.
    const struct {
        const char* url;
        bool ok;
        const char* origin;
        const char* prefix;
    } cases[] = {
        {"http://127.0.0.1:8642", true, "http://127.0.0.1:8642", ""},
        {"http://board.example.org/", true, "http://board.example.org", ""},
        {"https://example.org:443/zentaris/", true, "https://example.org:443", "/zentaris"},
        {"http://[::1]:8642/a/b", true, "http://[::1]:8642", "/a/b"},
        {"", false, "", ""},
        {"127.0.0.1:8642", false, "", ""},
        {"ftp://example.org", false, "", ""},
        {"http://", false, "", ""},
        {"http://:8642", false, "", ""},
        {"http://host:0", false, "", ""},
        {"http://host:65536", false, "", ""},
        {"http://host:80x", false, "", ""},
        {"http://user@host", false, "", ""},
        {"http://host/a?b=c", false, "", ""},
        {"http://host/a b", false, "", ""},
        {"http://[::1", false, "", ""},
        {"HTTP://host", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        BoardUrl url;
        ASSERT_EQ(ParseBoardUrl(c.url, url), c.ok);
        // For a refused address only the false result is checked; what url then holds is left
        // open.
        if (!c.ok) continue;
        EXPECT_EQ(url.origin, c.origin);
        EXPECT_EQ(url.prefix, c.prefix);
    }
}

TEST(BoardUrls, SettingsKeepAGoodBoardAndSkipABadOne) {
    // An empty value is valid and means no board, so it does not count as skipped. In the last
    // case the bad second line leaves the good first one in force.
    const struct {
        const char* text;
        const char* board;
        int skipped;
    } cases[] = {
        {"board = http://127.0.0.1:8642\n", "http://127.0.0.1:8642", 0},
        {"board =\n", "", 0},
        {"board = 127.0.0.1:8642\nmusic_volume = 4\n", "", 1},
        {"board = http://a.example\nboard = nonsense\n", "http://a.example", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        std::string problem;
        EXPECT_EQ(ParseSettings(c.text, s, problem), c.skipped);
        EXPECT_EQ(s.board, c.board);
        if (c.skipped) {
            EXPECT_NE(problem.find("bad value for board"), std::string::npos);
        }
        // Written back only when there is one.
        const std::string text = SettingsText(s);
        EXPECT_EQ(text.find("board ="), s.board.empty() ? std::string::npos : text.find("board ="));
        Settings again;
        // Reading the text back must skip nothing and give the same board, which for a non-empty
        // board also shows that it was written at all.
        EXPECT_EQ(ParseSettings(text, again, problem), 0);
        EXPECT_EQ(again.board, s.board);
    }
}

// stderr while the object lives, read back with Text().
struct CapturedStderr {
    zt::TempDir dir;
    // Runs before the constructor body, while descriptor 2 is still the real stderr; duplicating
    // it any later would save the capture file instead.
    int saved = dup(2);
    CapturedStderr() {
        int fd = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        // Descriptor 2 now keeps the file open by itself.
        close(fd);
    }
    ~CapturedStderr() { Restore(); }
    void Restore() {
        // -1 marks stderr as already put back, so Text() and the destructor can both come here and
        // the second call does nothing.
        if (saved < 0) return;
        // Flushed while descriptor 2 still leads to the file, so that anything buffered ends up in
        // the capture.
        fflush(stderr);
        dup2(saved, 2);
        close(saved);
        saved = -1;
    }
    // Reading ends the capture: whatever is printed afterwards goes to the real stderr. Call it
    // once the sender has stopped, or its later lines will be missing.
    std::string Text() {
        Restore();
        return zt::ReadFile(dir / "err");
    }
};

// The server loop starts on another thread, so callers poll until it is up before they send to it
// or stop it.
void WaitUntilServing(httplib::Server& server) {
    while (!server.is_running()) usleep(1000);
}

// A board on the loopback that answers each POST /api/runs with the next scripted status.
struct StandInBoard {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards statuses, bodies and types, which the handler changes on the server's threads.
    std::mutex lock;
    std::deque<int> statuses;
    std::vector<std::string> bodies, types;

    explicit StandInBoard(std::deque<int> answers) : statuses(std::move(answers)) {
        // The path is the "/z" prefix from Url() plus "/api/runs", so a sender that dropped the
        // prefix would miss this handler.
        server.Post("/z/api/runs", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> hold(lock);
            bodies.push_back(req.body);
            types.push_back(req.get_header_value("Content-Type"));
            // Once the script runs out the answer is 500, which ends a sweep; an unexpected extra
            // request still shows in Posts().
            res.status = statuses.empty() ? 500 : statuses.front();
            if (!statuses.empty()) statuses.pop_front();
            // Counted after the push, so the first request is number 1. The number serves as id,
            // rank and error text, which lets the expected lines tell which request each answer
            // belongs to.
            const std::string n = std::to_string(bodies.size());
            res.set_content(res.status == 201 ? "{\"id\":" + n + ",\"rank\":" + n + "}"
                                              : "{\"error\":\"answer " + n + "\"}",
                            "application/json");
        });
        // Binding before the thread starts makes the port known as soon as the constructor
        // returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        WaitUntilServing(server);
    }
    ~StandInBoard() {
        // Makes listen_after_bind return, without which the join below would wait forever.
        server.stop();
        thread.join();
    }
    BoardUrl Url() const { return {"http://127.0.0.1:" + std::to_string(port), "/z"}; }
    size_t Posts() {
        std::lock_guard<std::mutex> hold(lock);
        return bodies.size();
    }
};

struct Sending : ::testing::Test {
    zt::TempDir dir;
    // Built from dir, so it must stay declared after it.
    std::string box = dir / "outbox";
    void Queue(const char* stem, uint64_t seed) {
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(QueueOutboxFile(box, stem, RunBytes(seed)));
    }
};

TEST_F(Sending, AnsweredRunsGoAndTheOthersStay) {
    Queue("a", 1);
    Queue("b", 2);
    Queue("c", 3);
    Queue("d", 4);
    Queue("e", 5);
    zt::WriteFile(box + "/bad.ztr", "damaged");
    // Answers are used up in name order: a 201, b 409, c 422, d 400, e 201. The damaged file comes
    // between b and c but takes no answer, because it is never posted.
    StandInBoard board({201, 409, 422, 400, 201});
    // Starts before the sender does, so that its first line is caught too.
    CapturedStderr err;
    StartSender(board.Url(), box);
    StopSender(10000);
    const std::string lines = err.Text();
    ASSERT_EQ(board.Posts(), 5u) << lines;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(board.bodies[i], Text(RunBytes(i + 1))) << i;
        EXPECT_EQ(board.types[i], "application/octet-stream");
    }
    // Only the run the board could not read waits; the damaged file was never sent.
    EXPECT_EQ(ListOutbox(box), (std::vector<std::string>{"bad.ztr", "d.ztr"}));
    EXPECT_EQ(lines,
              "zentaris: board: run 1 accepted, rank 1\n"
              "zentaris: board: run b.ztr already on the board\n"
              "zentaris: board: skipped " +
                  box +
                  "/bad.ztr: not a replay (no ZTRP mark)\n"
                  "zentaris: board: run c.ztr refused: answer 3\n"
                  "zentaris: board: run d.ztr kept for later: the board answered 400, answer 4\n"
                  "zentaris: board: run 5 accepted, rank 5\n");
}

TEST_F(Sending, ABusyBoardEndsTheSweepAndEverythingWaits) {
    Queue("a", 1);
    Queue("b", 2);
    StandInBoard board({503});
    CapturedStderr err;
    StartSender(board.Url(), box);
    StopSender(10000);
    // One post for two runs: the 503 for a ended the sweep before b was tried.
    EXPECT_EQ(board.Posts(), 1u);
    EXPECT_EQ(ListOutbox(box).size(), 2u);
    EXPECT_EQ(err.Text(), "zentaris: board: run a.ztr kept for later: the board answered 503, "
                          "answer 1\n");
}

TEST_F(Sending, NoBoardListeningKeepsTheRun) {
    Queue("a", 1);
    int port;
    {
        // Opened and closed again just to get a port number on which nothing listens any more.
        StandInBoard gone({});
        port = gone.port;
    }
    CapturedStderr err;
    StartSender({"http://127.0.0.1:" + std::to_string(port), ""}, box);
    StopSender(10000);
    EXPECT_EQ(ListOutbox(box).size(), 1u);
    EXPECT_EQ(err.Text(), "zentaris: board: run a.ztr kept for later: cannot reach "
                          "http://127.0.0.1:" +
                              std::to_string(port) + "\n");
}

TEST_F(Sending, ARunQueuedWhileTheGameRunsIsSentThen) {
    StandInBoard board({201, 201});
    CapturedStderr err;
    StartSender(board.Url(), box); // an empty outbox: nothing to do yet
    Queue("later", 7);
    WakeSender();
    Queue("at-exit", 8);
    WakeSender();
    // The stop may arrive before either run has gone out. Both must still be sent within the wait,
    // however the wakes and the stop fall together.
    StopSender(10000);
    // Called only to put stderr back; the lines are not compared here.
    err.Text();
    EXPECT_EQ(board.Posts(), 2u);
    EXPECT_TRUE(ListOutbox(box).empty());
}

// A board that never answers: the shutdown waits as long as it was told, breaks off the
// request, and the run stays for the next start.
TEST_F(Sending, TheShutdownWaitIsBounded) {
    Queue("a", 1);
    httplib::Server silent;
    std::mutex gate;
    // Held by the test from before the first request, so the handler blocks and no answer can go
    // out until the unlock below.
    gate.lock();
    silent.Post("/api/runs", [&](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> wait(gate); // until the test is over
        res.status = 201;
    });
    const int port = silent.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { silent.listen_after_bind(); });
    WaitUntilServing(silent);
    CapturedStderr err;
    StartSender({"http://127.0.0.1:" + std::to_string(port), ""}, box);
    // Gives the request time to reach the board, so that the stop breaks off one in flight and not
    // one still to be made.
    usleep(200 * 1000); // the request is on its way
    StopSender(300);
    // Must come before the stop and the join: the server's thread cannot finish while its handler
    // is still waiting for the gate.
    gate.unlock();
    silent.stop();
    serving.join();
    EXPECT_EQ(ListOutbox(box).size(), 1u);
    EXPECT_EQ(err.Text(),
              "zentaris: board: run a.ztr kept for later: the game closed before the board "
              "answered\n");
}

TEST(BoardOff, WithoutABoardNothingIsQueued) {
    zt::TempDir dir;
    char before[4096];
    ASSERT_TRUE(getcwd(before, sizeof before));
    // The outbox folder is a relative name, so working inside the empty temporary folder makes a
    // wrongly created outbox show up there.
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    ConfigureBoard("", 0);
    StartBoard("");
    static Replay r;
    QueueBoardRun(r, "20261215-101500-990.ztr");
    StopBoard();
    EXPECT_FALSE(zt::FileExists(dir / OutboxFolder));
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_EQ(chdir(before), 0);
}

} // namespace
