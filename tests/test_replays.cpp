// SPDX-License-Identifier: MIT
// Replays of real rounds: a round played by keys leaves a replay that the verifier accepts
// with the round's own results and that plays back pass for pass; changed directions or
// claims fail the check and damaged files cannot be read; story rounds and rounds left
// before their tally are recorded too.
#include "support/screen_rig.h"
#include "support/test_support.h"

#include "base/session_state.h"
#include "base/setup_state.h"
#include "records/records_state.h"
#include "replay/replay_file.h"
#include "replay/replay_record.h"
#include "replay/replay_sim.h"
#include "replay/replay_state.h"
#include "replay/replay_store.h"
#include "round/play_screen.h"
#include "round/steering.h"
#include "setup/setup_screen.h"
#include "story/story_script.h"
#include "story/story_state.h"

#include <dirent.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using zt::Json;

std::vector<std::string> ReplaysIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".ztr") == 0) names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

Replay Load(const std::string& path) {
    Replay r;
    std::string error;
    EXPECT_TRUE(ReadReplayFile(path, r, error)) << path << ": " << error;
    return r;
}

void Save(const Replay& r, const std::string& path) {
    std::vector<uint8_t> bytes = EncodeReplay(r);
    zt::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Runs --verify; the exit code, and the one JSON line it prints.
struct Verified {
    int code;
    Json json;
    std::string out, err;
};

Verified Verify(const zt::TempDir& dir, const std::string& file) {
    Verified v;
    v.code = zt::RunHeadless({"--verify", file}, dir / "verify.err", dir / "verify.out");
    v.out = zt::ReadFile(dir / "verify.out");
    v.err = zt::ReadFile(dir / "verify.err");
    v.json = zt::ParseJson(v.out);
    return v;
}

bool Same(const Json& a, const Json& b) {
    if (a.kind != b.kind || a.number != b.number || a.boolean != b.boolean || a.text != b.text ||
        a.items.size() != b.items.size() || a.fields.size() != b.fields.size())
        return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!Same(a.items[i], b.items[i])) return false;
    for (const auto& f : a.fields)
        if (!b.Has(f.first) || !Same(f.second, b[f.first])) return false;
    return true;
}

// What differs between two dumps, leaving out the clocks and the title's page (the replay
// starts straight in the round, the key-script run came through the title and the setup)
// and the tape and the replay records themselves, one recording and one playing back.
std::vector<std::string> Differences(const Json& a, const Json& b) {
    static const std::vector<std::string> elsewhere = {"frameCounter", "nowMillis", "inputWait",
                                                       "screenPage",   "steering",  "replay"};
    std::vector<std::string> out;
    for (const auto& f : a.fields)
        if (std::find(elsewhere.begin(), elsewhere.end(), f.first) == elsewhere.end() &&
            !(b.Has(f.first) && Same(f.second, b[f.first])))
            out.push_back(f.first);
    return out;
}

std::string Join(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

// The runner starts the round of this key script in pass 30, so round pass k is pass 31 + k.
// The amoeba wanders and eats until time runs out; after the tally the name B A D is typed.
constexpr unsigned RoundStart = 31;
const char* const roundKeys = "5 R\n30 R\n"
                              "100-300 L\n300-420 U\n420-430 UR\n500-700 R\n700-900 D\n"
                              "900-960 DL\n1400-1500 L\n2000-2100 U\n3000-3040 R\n"
                              "4300 U\n4310 U\n4320 R\n4330 D\n4340 R\n4350 U\n4360 R\n4380 D\n";

TEST(ReplayRun, ARoundPlayedByKeysVerifiesAndPlaysBackPassForPass) {
    zt::TempDir dir;
    PrepareMedia(dir);
    zt::WriteFile(dir / "score.zts", "1 2 3 edited"); // every finished round reaches rank 1
    const unsigned end = RoundStart + 3999;           // the time runs out in round pass 3999
    const std::vector<unsigned> roundPasses = {0, 1, 59, 60, 417, 1000, 2500, 3998, 3999};
    const std::vector<unsigned> endPasses = {1, 2, 70, 140}; // after the ending pass
    std::vector<std::string> args = {"--dir",    dir.path, "--seed", "11",
                                     "--frames", "4390",   "--keys", zt::KeyScript(dir, roundKeys)};
    auto dump = [&](std::vector<std::string>& a, unsigned pass, const std::string& name) {
        a.insert(a.end(), {"--dump", std::to_string(pass) + ":" + (dir / name)});
    };
    for (unsigned k : roundPasses) dump(args, RoundStart + k, "k" + std::to_string(k));
    for (unsigned k : endPasses) dump(args, end + k, "ke" + std::to_string(k));
    dump(args, 4299, "before-leaving");
    dump(args, 4389, "back");
    ASSERT_EQ(0, zt::RunHeadless(args));
    ASSERT_EQ(zt::ReadJson(dir / "k0")["roundFrames"].Int(), 1);
    ASSERT_EQ(zt::ReadJson(dir / ("k3999"))["screenState"].Int(), ScreenNiceGame);

    std::vector<std::string> files = ReplaysIn(dir / "replays");
    ASSERT_EQ(files.size(), 1u);
    const std::string replay = dir / ("replays/" + files[0]);
    const Replay r = Load(replay);
    EXPECT_EQ(r.seed, std::stoull(zt::ReadJson(dir / "k0")["roundSeed"].text));

    // The verifier finds what the game found.
    Verified v = Verify(dir, replay);
    ASSERT_EQ(v.code, 0) << v.out << v.err;
    const Json game = zt::ReadJson(dir / "before-leaving");
    EXPECT_TRUE(v.json["ok"].boolean);
    EXPECT_EQ(v.json["finalScore"].Int(), game["finalScore"].Int());
    EXPECT_EQ(v.json["score"].Int(), game["score"].Int());
    EXPECT_EQ(v.json["maxCombo"].Int(), game["maxCombo"].Int());
    EXPECT_EQ(v.json["maxFrameAverage"].Int(), game["maxFrameAverage"].Int());
    EXPECT_EQ(v.json["eaten"].Int(), game["eatenCount"].Int());
    EXPECT_EQ(v.json["endReason"].Int(), 1);
    EXPECT_EQ(v.json["passes"].Int(), 4000);
    EXPECT_EQ(v.json["paramCode"].Int(), 33333);
    EXPECT_EQ(v.json["name"].text, "BAD"); // typed at the ranking after the replay was written
    EXPECT_EQ(v.json["firstBadPass"].kind, Json::Null);
    EXPECT_GT(game["eatenCount"].Int(), 100) << "the amoeba should have eaten along its way";

    // The ranking keeps the replay of its new first entry.
    const Json back = zt::ReadJson(dir / "back");
    EXPECT_EQ(back["ranking"][0]["score"].Int(), game["finalScore"].Int());
    EXPECT_EQ(zt::ReadFile(dir / "replays/ranked.txt"),
              std::to_string(game["finalScore"].Int()) + " " + files[0] + "\n");

    // Played back in a folder with the records the round was played with (the marked table
    // refilled from the same seed), the round goes
    // through the same states pass for pass; the runner leaves the end screen and stops at
    // the title, and neither records nor replays are written.
    zt::TempDir seat;
    PrepareMedia(seat);
    zt::WriteFile(seat / "score.zts", "1 2 3 edited");
    std::vector<std::string> watch = {"--dir", seat.path, "--seed", "11", "--replay", replay};
    for (unsigned k : roundPasses) dump(watch, k, "r" + std::to_string(k));
    for (unsigned k : endPasses) dump(watch, 3999 + k, "re" + std::to_string(k));
    ASSERT_EQ(0, zt::RunHeadless(watch));
    for (unsigned k : roundPasses) {
        std::vector<std::string> d = Differences(zt::ReadJson(dir / ("k" + std::to_string(k))),
                                                 zt::ReadJson(dir / ("r" + std::to_string(k))));
        EXPECT_TRUE(d.empty()) << "round pass " << k << " differs in " << Join(d);
    }
    for (unsigned k : endPasses) {
        std::vector<std::string> d = Differences(zt::ReadJson(dir / ("ke" + std::to_string(k))),
                                                 zt::ReadJson(dir / ("re" + std::to_string(k))));
        EXPECT_TRUE(d.empty()) << k << " passes after the end, " << Join(d) << " differ";
    }
    EXPECT_EQ(zt::ReadFile(seat / "score.zts"), "1 2 3 edited");
    EXPECT_FALSE(zt::FileExists(seat / "replays"));
}

TEST(ReplayRun, ANameHalfTypedAtShutdownGoesIntoTheReplay) {
    zt::TempDir dir;
    PrepareMedia(dir);
    zt::WriteFile(dir / "score.zts", "1 2 3 edited");
    // Escape after the first letter of the name was changed: A B C became B B C.
    ASSERT_EQ(0, zt::RunHeadless({"--dir", dir.path, "--seed", "11", "--frames", "4315", "--keys",
                                  zt::KeyScript(dir, roundKeys), "--replay-dir", dir / "mine"}));
    std::vector<std::string> files = ReplaysIn(dir / "mine");
    ASSERT_EQ(files.size(), 1u);
    Verified v = Verify(dir, dir / ("mine/" + files[0]));
    EXPECT_EQ(v.code, 0) << v.out;
    EXPECT_EQ(v.json["name"].text, "BBC");
    EXPECT_FALSE(zt::FileExists(dir / "replays"));
}

// Rounds the game recorded, kept in tests/replays: each must play out pass for pass as it
// did, hash for hash, for as long as SimulationVersion stays. A change to a rule, a random
// draw or a rounding fails here first; it needs a new version and new recordings.
TEST(RecordedReplays, PlayOutAsTheyWereRecorded) {
    const struct {
        const char* file;
        int storyStep, endReason, passes, maxCombo;
        uint32_t finalScore;
    } rounds[] = {
        // Green bacteria only; two boosts, then the amoeba dries up.
        {"final-green-only-dried-up.ztr", 135, 0, 3096, 2354, 250754937},
        // Every bacterium eaten in the match that doubles the wipe-out bonus.
        {"round2-double-wipe-out.ztr", 83, 2, 2618, 709, 902670564},
        {"score-attack-two-boosts.ztr", 0, 1, 4000, 2472, 393133646},
        {"score-attack-wiped-out.ztr", 0, 2, 1958, 770, 694934301},
        {"semifinal-time-over.ztr", 109, 1, 4000, 321, 106102143},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.file);
        const Replay r = Load(std::string(ZENTARIS_SOURCE_DIR) + "/tests/replays/" + round.file);
        ASSERT_EQ(r.simulationVersion, SimulationVersion) << "record the rounds anew";
        const Verdict v = VerifyReplay(r);
        EXPECT_TRUE(v.ok) << "first bad pass " << v.firstBadPass;
        EXPECT_EQ(r.storyStep, round.storyStep);
        EXPECT_EQ(v.results.endReason, round.endReason);
        EXPECT_EQ(v.results.passes, round.passes);
        EXPECT_EQ(v.results.maxCombo, round.maxCombo);
        EXPECT_EQ(v.results.finalScore, round.finalScore);
    }
}

// The replay folder as a run finds it: what the ranking holds, what it has forgotten, the
// newest rounds and a file of the player's own.
TEST(ReplayStore, RankedReplaysOutliveTheNewestHundred) {
    zt::TempDir dir;
    const std::string folder = dir / "replays";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    SetReplayFolder(folder);
    for (int i = 0; i < 10; ++i) gRecords.ranking[i].score = 1000u - (uint32_t)i;
    const std::string ranked = "19990101-000000-10000.ztr"; // rank 1, older than all
    const std::string dropped = "19990101-000001-990.ztr";  // its entry has left the ranking
    const std::string own = "my-best-round.ztr";
    for (const std::string& f : {ranked, dropped, own}) zt::WriteFile(folder + "/" + f, "x");
    zt::WriteFile(folder + "/ranked.txt",
                  "1000 " + ranked + "\n99 " + dropped + "\n999 ../../etc/passwd\n");
    std::vector<std::string> unranked;
    for (int i = 0; i < 120; ++i) {
        char name[64];
        snprintf(name, sizeof name, "2026%02d%02d-120000-%d0.ztr", 1 + i / 28, 1 + i % 28, i);
        unranked.push_back(name);
        zt::WriteFile(folder + "/" + name, "x");
    }

    LoadRankedReplays();
    EXPECT_EQ(zt::ReadFile(folder + "/ranked.txt"), "1000 " + ranked + "\n");
    PruneReplays();
    std::vector<std::string> kept = ReplaysIn(folder);
    std::vector<std::string> expected(unranked.end() - KeptUnrankedReplays, unranked.end());
    expected.push_back(ranked);
    expected.push_back(own);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);

    // A new entry's replay is kept from the moment it is ranked, even when it is the oldest:
    // two newer rounds push out the oldest unranked one after it.
    RankReplay(1000, unranked[20]);
    zt::WriteFile(folder + "/20991231-235958-10.ztr", "x");
    zt::WriteFile(folder + "/20991231-235959-10.ztr", "x");
    PruneReplays();
    EXPECT_TRUE(zt::FileExists(folder + "/" + unranked[20]));
    EXPECT_FALSE(zt::FileExists(folder + "/" + unranked[21]));
    EXPECT_TRUE(zt::FileExists(folder + "/" + ranked));
    for (RankEntry& e : gRecords.ranking) e = RankEntry{};
}

// An index that is there but cannot be read (a FIFO nothing writes into) is not waited for;
// since which replays are ranked is then unknown, none is removed.
TEST(ReplayStore, AnIndexThatCannotBeReadRemovesNothing) {
    zt::TempDir dir;
    const std::string folder = dir / "replays";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    ASSERT_EQ(0, mkfifo((folder + "/ranked.txt").c_str(), 0644));
    SetReplayFolder(folder);
    for (int i = 0; i < KeptUnrankedReplays + 5; ++i)
        zt::WriteFile(folder + "/20260101-1200" + std::to_string(10 + i % 50) + "-" +
                          std::to_string(i) + "0.ztr",
                      "x");
    testing::internal::CaptureStderr();
    LoadRankedReplays();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "zentaris: cannot read the replay index " + folder +
                       "/ranked.txt: not a regular file; no replay is removed in this run\n");
    PruneReplays();
    EXPECT_EQ(ReplaysIn(folder).size(), (size_t)KeptUnrankedReplays + 5);
    std::string why;
    EXPECT_FALSE(CheckReplayIndex(why));
    ASSERT_EQ(0, unlink((folder + "/ranked.txt").c_str()));
    LoadRankedReplays(); // the store as the other tests expect it
}

// The game in this process without drawing: a round recorded from its steps alone.
class RecordedRound : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { zt::StartMedia(3); }
    void SetUp() override {
        SetReplayFolder(dir / "replays");
        gReplay = ReplayState{};
        gSession.storyStep = 0;
    }

    // Plays a round with the levels, holding `keys(pass)`, and files its replay as a
    // shutdown right after its ending pass does.
    std::string Record(const int (&levels)[5], int (*keys)(int pass)) {
        for (int i = 0; i < 5; ++i) gSetup.paramLevel[i] = levels[i];
        LayOutRound(0x5EED0000C0FFEEull);
        StartSteering(SteerRecord);
        gSession.screenState = ScreenPlay;
        for (int pass = 0; gRound.amoebaAlive > 0 && pass < MaxRoundPasses; ++pass) {
            PlatformSetKeys(keys(pass), false);
            UpdatePlay();
            NoteRoundPass();
        }
        PlatformSetKeys(0, false);
        FinishReplays();
        std::vector<std::string> files = ReplaysIn(dir / "replays");
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? "" : dir / ("replays/" + files[0]);
    }

    zt::TempDir dir;
};

// Circles of the dish with a rest every 100 passes.
int Circling(int pass) {
    static const int headings[] = {PadRight, PadDown, PadLeft, PadUp};
    return pass % 100 < 20 ? 0 : headings[pass / 100 % 4];
}

TEST_F(RecordedRound, ChangedDirectionsOrClaimsFailTheCheck) {
    const int levels[5] = {2, 3, 4, 3, 3};
    const std::string file = Record(levels, Circling);
    ASSERT_FALSE(file.empty());
    Verified v = Verify(dir, file);
    ASSERT_EQ(v.code, 0) << v.out << v.err;
    EXPECT_EQ(v.json["paramCode"].Int(), 23433);
    EXPECT_EQ(v.json["name"].kind, Json::Null);
    const Replay good = Load(file);
    EXPECT_EQ(good.results.finalScore, (uint32_t)v.json["finalScore"].Int());

    // Up held in a pass where nothing was: the amoeba goes another way from there on.
    const int flip = 1010;
    ASSERT_EQ(good.bits[flip], 0);
    ASSERT_LT(flip + 60, good.results.passes);
    Replay r = good;
    r.bits[flip] = PadUp;
    Save(r, dir / "flipped.ztr");
    v = Verify(dir, dir / "flipped.ztr");
    EXPECT_EQ(v.code, 1) << v.out;
    EXPECT_FALSE(v.json["ok"].boolean);
    EXPECT_GE(v.json["firstBadPass"].Int(), flip);
    EXPECT_LT(v.json["firstBadPass"].Int(), flip + 60); // the next hash already sees it

    // Each claimed result, changed alone, fails at the last pass.
    const int last = good.results.passes - 1;
    void (*changes[])(ReplayResults&) = {
        [](ReplayResults& x) { x.finalScore += 1; },
        [](ReplayResults& x) { x.score += 10; },
        [](ReplayResults& x) { x.maxCombo += 1; },
        [](ReplayResults& x) { x.maxFrameAverage += 1; },
        [](ReplayResults& x) { x.eatenCount -= 1; },
        [](ReplayResults& x) { x.endReason = (x.endReason + 1) % 3; },
    };
    for (auto change : changes) {
        r = good;
        change(r.results);
        Save(r, dir / "claims.ztr");
        v = Verify(dir, dir / "claims.ztr");
        EXPECT_EQ(v.code, 1) << v.out;
        EXPECT_EQ(v.json["firstBadPass"].Int(), last);
        EXPECT_EQ(v.json["finalScore"].Int(), good.results.finalScore); // what it really scores
    }
    r = good;
    r.hashes[3] ^= 1;
    Save(r, dir / "hash.ztr");
    EXPECT_EQ(Verify(dir, dir / "hash.ztr").json["firstBadPass"].Int(), 4 * 60 - 1);
}

TEST_F(RecordedRound, FilesThatCannotBeReadExitWithTwo) {
    const int levels[5] = {3, 3, 3, 3, 3};
    const std::string file =
        Record(levels, [](int pass) { return pass % 300 < 150 ? PadLeft : 0; });
    ASSERT_FALSE(file.empty());
    const std::string good = zt::ReadFile(file);
    std::string future = good;
    future[4] = (char)(ReplayFormatVersion + 1);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"zero-length", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"bit-flipped", good.substr(0, 90) + (char)(good[90] ^ 16) + good.substr(91)},
        {"huge", std::string(3 * 1024 * 1024, 'Z')},
        {"future version", future},
    };
    for (const auto& c : cases) {
        zt::WriteFile(dir / "bad.ztr", c.bytes);
        Verified v = Verify(dir, dir / "bad.ztr");
        EXPECT_EQ(v.code, 2) << c.what;
        EXPECT_FALSE(v.json["ok"].boolean) << c.what;
        EXPECT_FALSE(v.json["error"].text.empty()) << c.what;
        EXPECT_EQ(std::count(v.err.begin(), v.err.end(), '\n'), 1) << c.what << ": " << v.err;
    }
    Verified missing = Verify(dir, dir / "nowhere.ztr");
    EXPECT_EQ(missing.code, 2);
    // A FIFO is refused, not waited for: nothing ever writes into this one.
    ASSERT_EQ(0, mkfifo((dir / "pipe.ztr").c_str(), 0644));
    Verified fifo = Verify(dir, dir / "pipe.ztr");
    EXPECT_EQ(fifo.code, 2);
    EXPECT_EQ(fifo.json["error"].text, "not a regular file");
    EXPECT_EQ(std::count(fifo.err.begin(), fifo.err.end(), '\n'), 1) << fifo.err;
    EXPECT_EQ(zt::RunHeadless({"--replay", dir / "bad.ztr", "--dir", dir.path}), 2);
}

// The game in this process with its screens, as the main loop runs them.
class StoryRound : public InProcess {
  protected:
    void Pass(int keys) {
        PlatformSetKeys(keys, false);
        ClearScreen();
        RunScreen(gSession.screenState);
        FlipScreen();
        gSession.frameCounter += 1;
    }
};

TEST_F(StoryRound, TheFinalsRoundIsRecordedWithItsStepAndItsRule) {
    zt::TempDir folder;
    SetReplayFolder(folder / "replays");
    gReplay = ReplayState{};
    SetDefaultLevels();
    // The story hands the final over to the setup screen; the player starts at once.
    const int step = storyMatches[3].handOffStep;
    gSession.storyStep = step;
    gStory.opponentScore = 1;
    gSession.screenState = ScreenSetup;
    gSession.screenPage = 1;
    gSession.inputWait = 0;
    ResetSetupCursor();
    Pass(PadRight);
    ASSERT_EQ(gSession.screenState, ScreenPlay);
    EXPECT_GT(gRound.greenCount, 600); // the final's rule holds in the dish the start lays out
    EXPECT_EQ(gRound.redCount + gRound.blueCount, 0);
    for (int i = 0; i < 4000 && gSession.screenState == ScreenPlay; ++i)
        Pass(i / 200 % 2 ? PadDown | PadRight : PadUp);
    ASSERT_NE(gSession.screenState, ScreenPlay);
    EXPECT_EQ(gReplay.phase, ReplayEnded);
    for (int i = 0; i < 400 && gReplay.phase != ReplayStored; ++i) Pass(0);
    ASSERT_EQ(gReplay.phase, ReplayStored);
    const ReplayResults game = RoundResults(gReplay.take.results.passes);

    std::vector<std::string> files = ReplaysIn(folder / "replays");
    ASSERT_EQ(files.size(), 1u);
    const Replay r = Load(folder / ("replays/" + files[0]));
    EXPECT_EQ(r.storyStep, step);
    EXPECT_EQ(r.results.finalScore, game.finalScore);
    EXPECT_EQ(r.results.passes, gRound.roundFrames + 1);
    const Verdict v = VerifyReplay(r);
    EXPECT_TRUE(v.ok) << v.firstBadPass;
    EXPECT_EQ(v.results.finalScore, game.finalScore);
    EXPECT_EQ(v.results.maxFrameAverage, game.maxFrameAverage);
    gSession.storyStep = 0;
}

} // namespace
