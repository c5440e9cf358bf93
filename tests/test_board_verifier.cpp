// SPDX-License-Identifier: MIT
// How the board runs its verifier: a child process with a time and a memory limit, the
// replay in a private file, at most N at once with a bounded queue. A stand-in verifier (a
// shell script told what to do through a file) plays the parts a real one cannot.
#include "support/board_rig.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

class BoardVerifier : public zt::BoardTest {
  protected:
    std::vector<std::string> BoardOptions() const override {
        return {"--verifier", standIn.path, "--verify-workers", "1"};
    }
    void Behave(const std::string& script) { standIn.Behave(script); }

    zt::StandInVerifier standIn;
    const zt::TempDir& scripts = standIn.scripts;
};

bool Gone(pid_t pid) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pidText, name, state;
        if (!(stat >> pidText >> name >> state) || state == "Z") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(BoardVerifier, OneThatHangsIsKilledWithWhatItStartedAtTheTimeLimit) {
    Behave("sleep 300 &\necho $! > " + (scripts / "child") + "\nwait");
    const zt::Reply r = zt::PostReplay(board.port, "a replay");
    EXPECT_EQ(r.status, 503) << r.body;
    EXPECT_NE(r.json()["error"].text.find("within 5 s"), std::string::npos) << r.body;
    EXPECT_FALSE(r.retryAfter.empty());
    ASSERT_TRUE(zt::FileExists(scripts / "child"));
    const pid_t child = std::stoi(zt::ReadFile(scripts / "child"));
    EXPECT_TRUE(Gone(child)) << "the verifier's own child outlived it";
    EXPECT_EQ(cluster->Sql("SELECT count(*) FROM runs", database), "0");
}

TEST_F(BoardVerifier, ItReadsAPrivateFileThatIsGoneAfterwardsUnderAMemoryLimit) {
    const std::string seen = scripts / "seen";
    Behave("echo \"$1\" > " + seen + "\necho \"$2\" >> " + seen + "\nstat -c %a \"$2\" >> " + seen +
           "\nulimit -v >> " + seen + "\necho '{\"ok\":false,\"error\":\"no\"}'\nexit 2");
    const zt::Reply r = zt::PostReplay(board.port, "some bytes");
    EXPECT_EQ(r.status, 400) << r.body;
    std::istringstream lines(zt::ReadFile(seen));
    std::string option, file, mode, memory;
    std::getline(lines, option);
    std::getline(lines, file);
    std::getline(lines, mode);
    std::getline(lines, memory);
    EXPECT_EQ(option, "--verify");
    EXPECT_EQ(mode, "600");
    EXPECT_FALSE(zt::FileExists(file)) << file << " was left behind";
    // Named for the server, so a later one can tell its leftovers from another's files.
    EXPECT_EQ(file.substr(file.rfind('/') + 1)
                  .rfind("zentaris-board-" + std::to_string(board.pid) + "-", 0),
              0u)
        << file;
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(memory, std::to_string(512 * 1024)); // KiB
#endif
}

TEST_F(BoardVerifier, OneThatCrashesOrTalksNonsenseIsAServerErrorNotAVerdict) {
    const char* scripts[] = {"kill -SEGV $$", "echo nonsense\nexit 0",
                             "echo '{\"ok\":true}'\nexit 7",
                             "echo '{\"ok\":true,\"name\":\"BAD\"}'\nexit 0"};
    int n = 0;
    for (const char* script : scripts) {
        Behave(script);
        const zt::Reply r = zt::PostReplay(board.port, "replay " + std::to_string(++n));
        EXPECT_EQ(r.status, 500) << script << ": " << r.body;
        EXPECT_FALSE(r.json()["error"].text.empty()) << script;
    }
    EXPECT_EQ(cluster->Sql("SELECT count(*) FROM runs", database), "0");
}

TEST_F(BoardVerifier, WhenTheQueueIsFullTheRestAreToldToComeBackLater) {
    // One worker, four waiting: of eight sent at once at most five are verified.
    Behave("sleep 1\necho '{\"ok\":false,\"firstBadPass\":60}'\nexit 1");
    std::vector<zt::Reply> replies(8);
    std::vector<std::thread> senders;
    for (size_t i = 0; i < replies.size(); ++i)
        senders.emplace_back(
            [&, i] { replies[i] = zt::PostReplay(board.port, "replay " + std::to_string(i)); });
    for (std::thread& t : senders) t.join();
    int verified = 0, busy = 0;
    for (const zt::Reply& r : replies) {
        if (r.status == 422) ++verified;
        if (r.status == 503) {
            ++busy;
            EXPECT_FALSE(r.retryAfter.empty());
            EXPECT_NE(r.json()["error"].text.find("waiting"), std::string::npos) << r.body;
        }
    }
    EXPECT_EQ(verified + busy, 8);
    EXPECT_LE(verified, 5);
    EXPECT_GE(busy, 1) << "no request was turned away";
}

} // namespace
