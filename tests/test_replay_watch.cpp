// SPDX-License-Identifier: MIT
// Watching a replay with the viewer's keys: the pause, the overlay, the confirm keys and
// fast-forwarding change which turn shows a pass of the round, never what the pass does.
#include "support/screen_rig.h"
#include "support/test_support.h"

#include "base/session_state.h"
#include "base/setup_state.h"
#include "replay/replay_file.h"
#include "replay/replay_playback.h"
#include "replay/replay_state.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The round the replay holds: levels 3, started in pass 31, over by time in its pass 3999.
const char* const RoundKeys = "5 R\n30 R\n100-300 L\n300-420 U\n500-700 R\n700-900 D\n"
                              "900-960 DL\n1400-1500 L\n2000-2100 U\n3000-3040 R\n";
constexpr unsigned EndingPass = 3999;

enum ActKind { Pause, Overlay, Held, FastForward };

struct Act {
    ActKind kind;
    unsigned pass;    // the act begins before this pass runs
    unsigned turns;   // turns it lasts (a pause: the turns standing still)
    const char* held; // keys held meanwhile; in the overlay, keys tapped one by one
};

// In the round and on its end screen, whose tally reads the clock: 400 paused turns are
// longer than its five seconds. The last fast-forward runs into the end screen.
const Act acts[] = {
    {Pause, 0, 5, "UDLRKS"},    {Pause, 150, 30, "R"},        {Overlay, 600, 20, "DL"},
    {Held, 1000, 200, "KSUDL"}, {FastForward, 1500, 100, ""}, {Pause, 2100, 2, "-"},
    {Overlay, 2101, 3, ""},     {FastForward, 2200, 1, ""},   {FastForward, 3962, 14, ""},
    {Pause, 4050, 400, "KSU"},
};

// The viewer's key script for the acts, and the turn that shows each pass (a fast-forwarded
// turn shows the last of its passes). Passes outside the acts have a turn each.
struct Viewing {
    std::string script;
    std::map<unsigned, unsigned> turnOf;
    std::vector<unsigned> shown;       // passes that are the last of their turn
    std::vector<unsigned> pausedTurns; // the first and last of each pause's still turns
};

Viewing View(unsigned passes) {
    Viewing v;
    unsigned turn = 0, pass = 0;
    auto line = [&](const std::string& keys) {
        if (keys != "-" && !keys.empty()) v.script += std::to_string(turn) + " " + keys + "\n";
    };
    auto show = [&](unsigned first, unsigned count) {
        for (unsigned p = first; p < first + count; ++p) v.turnOf[p] = turn;
        v.shown.push_back(first + count - 1);
        pass = first + count;
        ++turn;
    };
    for (const Act& a : acts) {
        while (pass < a.pass) show(pass, 1);
        const std::string toggle = a.kind == Pause ? "P" : a.kind == Overlay ? "H" : "";
        if (!toggle.empty()) {
            line(toggle);
            v.pausedTurns.push_back(turn++);
            for (unsigned i = 1; i < a.turns; ++i, ++turn) {
                const bool tap = a.kind == Overlay && i % 2 && i / 2 < strlen(a.held);
                line(a.kind == Pause ? a.held : tap ? std::string(1, a.held[i / 2]) : "");
            }
            v.pausedTurns.push_back(turn - 1);
            line(toggle); // the turn that resumes runs the pass
            show(pass, 1);
            continue;
        }
        for (unsigned i = 0; i < a.turns; ++i) {
            line(a.kind == FastForward ? "R" : a.held);
            // Four passes a turn while the round lasts; the end screen is shown from its first.
            unsigned n = pass > EndingPass ? 1 : std::min(4u, EndingPass - pass + 2);
            show(pass, a.kind == FastForward ? n : 1);
        }
    }
    while (pass < passes) show(pass, 1);
    return v;
}

// A dump's game side: without the clocks, which a fast-forward leaves behind, and the
// loop's own keys after "paused".
std::string GameSide(const std::string& dump) {
    std::string s = dump.substr(0, dump.find("\"paused\""));
    for (const char* clock : {"\"nowMillis\"", "\"inputWait\""}) {
        size_t at = s.find(clock);
        if (at != std::string::npos) s.erase(at, s.find_first_of(",}", at) - at);
    }
    return s;
}

// Trace lines up to a turn, with their pass mapped to its turn; the loop's own events left
// out.
std::vector<std::string> Events(const std::string& trace, const std::map<unsigned, unsigned>* to,
                                long lastTurn) {
    std::vector<std::string> out;
    for (const std::string& l : zt::TraceLines(trace)) {
        long at = std::stol(l.substr(0, l.find(' ')));
        std::string rest = l.substr(l.find(' '));
        if (at >= 0 && to) at = to->at((unsigned)at);
        if (at > lastTurn || rest == " music-pause" || rest == " music-resume" ||
            rest == " delay 16" || rest == " write settings.ini")
            continue;
        out.push_back(std::to_string(at) + rest);
    }
    return out;
}

TEST(ReplayWatch, PausesOverlayConfirmKeysAndFastForwardLeaveTheRoundAsItWas) {
    zt::TempDir dir;
    PrepareMedia(dir);
    zt::WriteFile(dir / "score.zts", "1 2 3 edited");
    ASSERT_EQ(0, zt::RunHeadless({"--dir", dir.path, "--null", "--seed", "11", "--frames", "4100",
                                  "--keys", zt::KeyScript(dir, RoundKeys)}));
    std::string replay;
    if (DIR* d = opendir((dir / "replays").c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).find(".ztr") != std::string::npos)
                replay = dir / ("replays/" + std::string(e->d_name));
        closedir(d);
    }
    ASSERT_FALSE(replay.empty());

    // The replay alone: the runner leaves the end screen once it may and stops at the title.
    // Nothing is drawn: the null backend gives the same dumps and trace.
    zt::TempDir plain, viewer;
    std::vector<std::string> a = {"--dir",    plain.path, "--null",  "--seed",       "11",
                                  "--replay", replay,     "--trace", plain / "trace"};
    PrepareMedia(plain);
    const unsigned passes = 4140;         // back at the title 151 passes (5 s) after the round
    const Viewing v = View(passes + 100); // turns for every pass the runs trace
    ASSERT_GT(v.turnOf.at(passes - 1), passes); // the acts added turns on balance
    std::vector<std::string> b = {"--dir",
                                  viewer.path,
                                  "--null",
                                  "--seed",
                                  "11",
                                  "--keys",
                                  zt::KeyScript(viewer, v.script),
                                  "--replay",
                                  replay,
                                  "--trace",
                                  viewer / "trace"};
    PrepareMedia(viewer);
    auto dump = [](std::vector<std::string>& args, unsigned at, const std::string& file) {
        args.insert(args.end(), {"--dump", std::to_string(at) + ":" + file});
    };
    std::vector<unsigned> checks = {EndingPass - 1, EndingPass, EndingPass + 1, passes - 1};
    for (const Act& act : acts)
        checks.insert(checks.end(),
                      {act.pass - 1, act.pass, act.pass + act.turns, act.pass + 4 * act.turns});
    std::sort(checks.begin(), checks.end());
    checks.erase(std::unique(checks.begin(), checks.end()), checks.end());
    checks.erase(std::remove_if(checks.begin(), checks.end(),
                                [&](unsigned p) {
                                    return p >= passes || std::find(v.shown.begin(), v.shown.end(),
                                                                    p) == v.shown.end();
                                }),
                 checks.end());
    for (unsigned p : checks) {
        dump(a, p, plain / std::to_string(p));
        dump(b, v.turnOf.at(p), viewer / std::to_string(p));
    }
    dump(a, EndingPass - 1, plain / "playing");
    dump(a, EndingPass, plain / "ended");
    for (unsigned t : v.pausedTurns) dump(b, t, viewer / ("t" + std::to_string(t)));
    ASSERT_EQ(0, zt::RunHeadless(a));
    ASSERT_EQ(0, zt::RunHeadless(b));

    EXPECT_EQ(zt::ReadJson(plain / "playing")["screenState"].Int(), ScreenPlay);
    EXPECT_EQ(zt::ReadJson(plain / "ended")["screenState"].Int(), ScreenNiceGame);
    for (unsigned p : checks) {
        std::string x = zt::ReadFile(plain / std::to_string(p)),
                    y = zt::ReadFile(viewer / std::to_string(p));
        EXPECT_EQ(GameSide(x), GameSide(y)) << "pass " << p;
        EXPECT_FALSE(zt::ParseJson(y)["paused"].boolean) << "pass " << p;
    }
    // Standing still: the pass before stays, and the clock with it.
    for (size_t i = 0; i < v.pausedTurns.size(); i += 2) {
        zt::Json first = zt::ReadJson(viewer / ("t" + std::to_string(v.pausedTurns[i]))),
                 last = zt::ReadJson(viewer / ("t" + std::to_string(v.pausedTurns[i + 1])));
        EXPECT_TRUE(first["paused"].boolean && last["paused"].boolean) << v.pausedTurns[i];
        EXPECT_EQ(first["frameCounter"].Int(), last["frameCounter"].Int());
        EXPECT_EQ(first["nowMillis"].Int(), last["nowMillis"].Int());
    }
    // The overlay's arrows went to the effects volume only.
    EXPECT_EQ(zt::ReadJson(viewer / std::to_string(passes - 1))["settings"]["effectsVolume"].Int(),
              9);

    // The same sounds and music in the same passes, through the end screen's tally. When it
    // may be left counts from the round's ending pass, which a fast-forward ran together
    // with the next: both runs leave it and end back at the title.
    const long lastTurn = (long)v.turnOf.at(passes - 1);
    EXPECT_EQ(Events(viewer / "trace", nullptr, lastTurn),
              Events(plain / "trace", &v.turnOf, lastTurn));
    for (const zt::TempDir* d : {&plain, &viewer})
        EXPECT_NE(zt::TraceLines(*d / "trace", "music").back().find("tamsp12"), std::string::npos);
    EXPECT_EQ(zt::TraceLines(viewer / "trace", "music-pause").size(), v.pausedTurns.size() / 2);
    EXPECT_EQ(zt::TraceLines(viewer / "trace", "music-resume").size(), v.pausedTurns.size() / 2);
    EXPECT_FALSE(zt::FileExists(viewer / "replays"));
    EXPECT_FALSE(zt::FileExists(viewer / "score.zts"));
}

// A replay dropped on the window, as the main loop hands it over, in this process.
class DroppedReplay : public InProcess {};

TEST_F(DroppedReplay, WaitsForTheTitleShowsItsMarkAndGivesTheLevelsBack) {
    zt::TempDir d;
    Replay r;
    r.seed = 0xD2099ED5EEDull;
    const int levels[5] = {2, 3, 4, 3, 3};
    for (int i = 0; i < 5; ++i) r.paramLevel[i] = levels[i];
    r.named = true;
    r.name[0] = 'B', r.name[1] = 'A', r.name[2] = 'D';
    r.results.passes = 100;
    r.hashCount = ReplayHashCount(100);
    const std::vector<uint8_t> bytes = EncodeReplay(r);
    zt::WriteFile(d / "good.ztr", std::string(bytes.begin(), bytes.end()));
    zt::WriteFile(d / "bad.ztr", "ZTRP and nothing else");

    SetDefaultLevels();
    gSession.screenState = ScreenSetup;
    QueueReplayFile(d / "good.ztr");
    StartQueuedReplay(); // not while the player is at the setup
    EXPECT_FALSE(gReplay.watching);
    EXPECT_EQ(gSession.screenState, ScreenSetup);
    gSession.screenState = ScreenTitle;
    StartQueuedReplay();
    ApplyHandOver();
    ASSERT_TRUE(gReplay.watching);
    EXPECT_EQ(gSession.screenState, ScreenPlay);
    EXPECT_EQ(gSetup.roundSeed, r.seed);
    EXPECT_EQ(std::vector<int>(gSetup.paramLevel, gSetup.paramLevel + 5),
              std::vector<int>(levels, levels + 5));
    Texts();
    RunScreen(ScreenPlay);
    std::vector<std::string> drawn = Texts();
    for (const char* mark : {" REPLAY", " BAD"})
        EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                [&](const std::string& l) {
                                    return l.size() > strlen(mark) &&
                                           l.compare(l.size() - strlen(mark), strlen(mark), mark) ==
                                               0;
                                }),
                  1)
            << mark;

    EndWatching();
    ApplyHandOver();
    EXPECT_FALSE(gReplay.watching);
    EXPECT_EQ(gSession.screenState, ScreenTitle);
    EXPECT_EQ(std::vector<int>(gSetup.paramLevel, gSetup.paramLevel + 5), std::vector<int>(5, 3));
    Texts();
    RunScreen(ScreenTitle);
    for (const std::string& l : Texts()) EXPECT_EQ(l.find("REPLAY"), std::string::npos) << l;

    // A file that cannot be read leaves the title as it was, with one line, and is not tried
    // again; a FIFO dropped on the window is not waited for.
    ASSERT_EQ(0, mkfifo((d / "pipe.ztr").c_str(), 0644));
    for (const char* bad : {"bad.ztr", "pipe.ztr"}) {
        SCOPED_TRACE(bad);
        testing::internal::CaptureStderr();
        QueueReplayFile(d / bad);
        StartQueuedReplay();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(gReplay.watching);
        EXPECT_EQ(gSession.screenState, ScreenTitle);
    }
    QueueReplayFile(d / "good.ztr");
    StartQueuedReplay();
    EXPECT_TRUE(gReplay.watching);
    EndWatching();
}

} // namespace
