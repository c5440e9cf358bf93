// SPDX-License-Identifier: MIT
// The pause (P) and the controls-and-settings overlay (F1): the loop turns, the game stands
// still, and a paused run plays the same game, pass for pass, as one never paused.
#include "support/screen_rig.h"
#include "support/test_support.h"

#include "app/pause.h"
#include "app/pause_state.h"
#include "app/settings.h"
#include "base/session_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A score-attack run by passes: title, setup, a round steered about, the end screen, the
// name entry and back to the title (as in the score-attack suite).
const char* const PassKeys = "5 R\n30 R\n200-400 U\n400-700 L\n700-1200 D\n2000-2600 R\n"
                             "4300 U\n4310 U\n4320 R\n4330 D\n4340 R\n4350 U\n4360 R\n4380 D\n";
constexpr unsigned Passes = 4390;

struct Hold {
    unsigned pass;     // the pause starts before this pass runs
    unsigned turns;    // paused turns; the turn after them resumes and runs the pass
    char toggle;       // P pauses, H opens the overlay
    const char* noise; // held while paused: none of it reaches the game
};

// On the title, in the setup, in the round, on the end screen (whose timers read the
// clock: 400 turns would be more than its five seconds) and in the name entry.
const Hold holds[] = {
    {3, 6, 'P', "UDLR"},   {22, 12, 'H', "-"},  {500, 40, 'P', "RKS"},
    {4150, 400, 'P', "U"}, {4335, 9, 'H', "-"},
};

// The per-pass keys of a script "FIRST[-LAST] KEYS".
std::vector<std::string> KeysByPass(const std::string& script, unsigned passes) {
    std::vector<std::string> keys(passes, "");
    std::istringstream in(script);
    std::string range, k;
    while (in >> range >> k) {
        size_t dash = range.find('-');
        unsigned first = std::stoul(range.substr(0, dash));
        unsigned last = dash == std::string::npos ? first : std::stoul(range.substr(dash + 1));
        for (unsigned p = first; p <= last && p < passes; ++p) keys[p] = k == "-" ? "" : k;
    }
    return keys;
}

// The same keys by turns, with the holds put in; `turnOf` maps each pass to its turn.
std::string PausedScript(const std::vector<std::string>& byPass, std::vector<unsigned>& turnOf) {
    std::string script;
    unsigned turn = 0;
    auto line = [&](unsigned t, const std::string& k) {
        if (!k.empty() && k != "-") script += std::to_string(t) + " " + k + "\n";
    };
    for (unsigned p = 0; p < byPass.size(); ++p) {
        std::string keys = byPass[p];
        for (const Hold& h : holds) {
            if (h.pass != p) continue;
            line(turn++, std::string(1, h.toggle));
            for (unsigned i = 1; i < h.turns; ++i) line(turn++, h.noise);
            keys += h.toggle; // the turn that resumes runs the pass
        }
        turnOf.push_back(turn);
        line(turn++, keys);
    }
    return script;
}

// A dump without the loop's own keys, which differ while paused.
std::string GameSide(const std::string& dump) {
    return dump.substr(0, dump.find("\"paused\""));
}

// Trace lines "PASS EVENT ARGS", the paused run's turns given back as passes.
std::vector<std::string> GameEvents(const std::string& path, const std::vector<unsigned>& turnOf) {
    std::map<long, long> passOf;
    for (unsigned p = 0; p < turnOf.size(); ++p) passOf[turnOf[p]] = p;
    std::vector<std::string> out;
    for (const std::string& l : zt::TraceLines(path)) {
        long turn = std::stol(l.substr(0, l.find(' ')));
        std::string rest = l.substr(l.find(' '));
        if (rest == " music-pause" || rest == " music-resume") continue;
        out.push_back(std::to_string(turn < 0 ? turn : passOf.at(turn)) + rest);
    }
    return out;
}

TEST(Pause, APausedRunPlaysTheSameGamePassForPass) {
    std::vector<std::string> byPass = KeysByPass(PassKeys, Passes);
    std::vector<unsigned> turnOf;
    std::string paused = PausedScript(byPass, turnOf);
    const unsigned checks[] = {2,    3,    22,   30,   499,  500,  1200,
                               2600, 4149, 4150, 4299, 4300, 4335, 4389};

    zt::TempDir plain, held;
    for (const zt::TempDir* d : {&plain, &held}) {
        PrepareMedia(*d);
        zt::WriteFile(*d / "score.zts", "1 2 3 edited");
    }
    std::vector<std::string> a = {"--dir",    plain.path,
                                  "--seed",   "3",
                                  "--frames", std::to_string(Passes),
                                  "--keys",   zt::KeyScript(plain, PassKeys),
                                  "--trace",  plain / "trace"};
    std::vector<std::string> b = {"--dir",    held.path,
                                  "--seed",   "3",
                                  "--frames", std::to_string(turnOf.back() + 1),
                                  "--keys",   zt::KeyScript(held, paused),
                                  "--trace",  held / "trace"};
    for (unsigned p : checks) {
        a.insert(a.end(), {"--dump", std::to_string(p) + ":" + plain / std::to_string(p)});
        b.insert(b.end(), {"--dump", std::to_string(turnOf[p]) + ":" + held / std::to_string(p)});
    }
    for (const Hold& h : holds) // the pass before each hold, for its clock
        a.insert(a.end(), {"--dump", std::to_string(h.pass - 1) + ":" +
                                         plain / ("before-" + std::to_string(h.pass))});
    // Inside each hold: its second turn, and the last paused turn.
    for (const Hold& h : holds)
        for (unsigned t : {turnOf[h.pass] - h.turns + 1, turnOf[h.pass] - 1})
            b.insert(b.end(),
                     {"--dump", std::to_string(t) + ":" + held / ("t" + std::to_string(t))});
    ASSERT_EQ(0, zt::RunHeadless(a));
    ASSERT_EQ(0, zt::RunHeadless(b));

    // The road went where it should: a round, its end, the ranking, back to the title.
    EXPECT_EQ(zt::ReadJson(plain / "1200")["screenState"].Int(), ScreenPlay);
    int ending = (int)zt::ReadJson(plain / "4150")["screenState"].Int();
    EXPECT_TRUE(ending == ScreenDryUp || ending == ScreenNiceGame);
    EXPECT_EQ(zt::ReadJson(plain / "4300")["screenState"].Int(), ScreenRanking);
    EXPECT_EQ(zt::ReadJson(plain / "4389")["screenState"].Int(), ScreenTitle);

    for (unsigned p : checks) {
        std::string x = zt::ReadFile(plain / std::to_string(p)),
                    y = zt::ReadFile(held / std::to_string(p));
        EXPECT_EQ(GameSide(x), GameSide(y)) << "pass " << p;
        EXPECT_FALSE(zt::ParseJson(y)["paused"].boolean) << "pass " << p;
    }
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.pass);
        // While paused: no pass ran since the one before the hold, and the clock stood still.
        zt::Json before = zt::ReadJson(plain / ("before-" + std::to_string(h.pass)));
        for (unsigned t : {turnOf[h.pass] - h.turns + 1, turnOf[h.pass] - 1}) {
            zt::Json d = zt::ReadJson(held / ("t" + std::to_string(t)));
            EXPECT_TRUE(d["paused"].boolean);
            EXPECT_EQ(d["overlay"].kind == zt::Json::Null, h.toggle == 'P');
            EXPECT_EQ(d["frameCounter"].Int(), h.pass);
            EXPECT_EQ(d["nowMillis"].Int(), before["nowMillis"].Int());
        }
    }

    std::vector<unsigned> same(Passes);
    for (unsigned p = 0; p < Passes; ++p) same[p] = p;
    EXPECT_EQ(GameEvents(held / "trace", turnOf), GameEvents(plain / "trace", same));
    std::vector<std::string> pauses = zt::TraceLines(held / "trace", "music-pause"),
                             resumes = zt::TraceLines(held / "trace", "music-resume");
    ASSERT_EQ(pauses.size(), std::size(holds));
    ASSERT_EQ(resumes.size(), std::size(holds));
    for (size_t i = 0; i < std::size(holds); ++i) {
        unsigned resume = turnOf[holds[i].pass];
        EXPECT_EQ(pauses[i], std::to_string(resume - holds[i].turns) + " music-pause");
        EXPECT_EQ(resumes[i], std::to_string(resume) + " music-resume");
    }
}

// The game in this process: the pause and the overlay one turn at a time.
class PauseInProcess : public InProcess {
  protected:
    void SetUp() override {
        InProcess::SetUp();
        gPause = PauseState{};
        gSettings = Settings{};
        gLanguage = LanguageJapanese;
    }
    void TearDown() override {
        gLanguage = LanguageJapanese;
        InProcess::TearDown();
    }
    // One turn of the loop with these keys: true when the game stood still.
    bool Turn(int keys, int pad = 0) {
        PlatformSetKeys(pad, false, keys);
        return UpdatePause(RedrawScreen);
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

const int P = 1 << KeyPause, F1 = 1 << KeyHelp;

TEST_F(PauseInProcess, PToggleOnItsPressAndTheFrameIsTheLastOneDimmed) {
    gSession.screenState = ScreenTitle;
    gSession.menuCursorY = 320;
    gSession.inputWait = 5;
    ClearScreen();
    RunScreen(ScreenTitle);
    FlipScreen();
    std::vector<uint32_t> game(PlatformBackBuffer(), PlatformBackBuffer() + 640 * 480);
    Texts();
    Events();

    EXPECT_FALSE(Turn(0));
    EXPECT_TRUE(Turn(P));
    std::vector<std::string> shown = Texts();
    EXPECT_TRUE(Has(shown, "PAUSE ／ 一時停止"));
    EXPECT_TRUE(Has(shown, "再開 / resume"));
    // Away from the sign, every pixel is the game's, dimmed.
    const uint32_t* px = PlatformBackBuffer();
    for (int i : {0, 640 * 100 + 320, 640 * 400 + 50, 640 * 479 + 639}) {
        uint32_t c = game[i], d = px[i] & 0xFFFFFF;
        for (int shift : {16, 8, 0})
            EXPECT_EQ((d >> shift) & 255, ((c >> shift) & 255) * 96 / 255) << i;
    }
    EXPECT_TRUE(Turn(P)); // held: the press counted once
    EXPECT_TRUE(Turn(0));
    EXPECT_FALSE(Turn(P));
    EXPECT_FALSE(Turn(P));
    EXPECT_EQ(Events(), (std::vector<std::string>{"music-pause", "music-resume"}));
    EXPECT_EQ(gSession.menuCursorY, 320);
}

TEST_F(PauseInProcess, OverlayOpensOnMusicAndChangesTheSettingsItShows) {
    EXPECT_TRUE(Turn(F1, PadRight)); // an arrow held while opening does nothing yet
    EXPECT_EQ(gPause.overlay, OverlayHelp);
    EXPECT_EQ(gPause.helpRow, HelpRowMusic);
    std::vector<std::string> shown = Texts();
    for (const char* part :
         {"操作説明・設定 / Controls & Settings", "音楽の音量 / music", "効果音の音量 / effects",
          "画面の拡大 / scaling", "一時停止 / pause", "すぐに終了 / quit at once"})
        EXPECT_TRUE(Has(shown, part)) << part;
    EXPECT_EQ(gSettings.musicVolume, 10);

    struct Step {
        int pad;
        int row, music, effects, scaling;
    } steps[] = {
        {PadRight, 0, 10, 10, ScalingSmooth}, // held since the opening: still nothing
        {0, 0, 10, 10, ScalingSmooth},        {PadLeft, 0, 9, 10, ScalingSmooth},
        {0, 0, 9, 10, ScalingSmooth},         {PadDown, 1, 9, 10, ScalingSmooth},
        {0, 1, 9, 10, ScalingSmooth},         {PadLeft, 1, 9, 9, ScalingSmooth},
        {0, 1, 9, 9, ScalingSmooth},          {PadDown, 2, 9, 9, ScalingSmooth},
        {0, 2, 9, 9, ScalingSmooth},          {PadRight, 2, 9, 9, ScalingWhole},
        {0, 2, 9, 9, ScalingWhole},           {PadDown, 3, 9, 9, ScalingWhole},
        {0, 3, 9, 9, ScalingWhole},           {PadDown, 3, 9, 9, ScalingWhole}, // the last row
        {0, 3, 9, 9, ScalingWhole},           {PadUp, 2, 9, 9, ScalingWhole},
        {0, 2, 9, 9, ScalingWhole},           {PadUp, 1, 9, 9, ScalingWhole},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(Turn(0, s.pad));
        EXPECT_EQ(gPause.helpRow, s.row);
        EXPECT_EQ(gSettings.musicVolume, s.music);
        EXPECT_EQ(gSettings.effectsVolume, s.effects);
        EXPECT_EQ(gSettings.scaling, s.scaling);
    }
    EXPECT_TRUE(Has(Texts(), "整数倍 / whole multiples"));
    // Every change was saved at once.
    EXPECT_EQ(Events(), (std::vector<std::string>{"music-pause", "write settings.ini",
                                                  "write settings.ini", "write settings.ini"}));
    Settings saved;
    std::string problem;
    EXPECT_EQ(ParseSettings(zt::ReadFile("settings.ini"), saved, problem), 0);
    EXPECT_EQ(saved.musicVolume, 9);
    EXPECT_EQ(saved.effectsVolume, 9);
    EXPECT_EQ(saved.scaling, ScalingWhole);

    EXPECT_FALSE(Turn(F1)); // closing runs the game's pass in the same turn
    EXPECT_EQ(gPause.overlay, OverlayNone);
}

TEST_F(PauseInProcess, AHeldArrowRepeatsAfterAQuarterSecondThenFaster) {
    Turn(F1);
    gSettings.musicVolume = 0;
    std::vector<int> volumes;
    for (int t = 0; t < 40; ++t) {
        Turn(0, PadRight);
        volumes.push_back(gSettings.musicVolume);
    }
    // The press, then turn 15, 20, 25, ... of the hold.
    EXPECT_EQ(volumes[0], 1);
    EXPECT_EQ(volumes[14], 1);
    EXPECT_EQ(volumes[15], 2);
    EXPECT_EQ(volumes[19], 2);
    EXPECT_EQ(volumes[20], 3);
    EXPECT_EQ(volumes[39], 6);
    Turn(F1);
    Turn(0);
}

TEST_F(PauseInProcess, OverlayAndPauseNestAndStormsOfKeysCountOnce) {
    // P, then F1 over the pause; closing the overlay leaves the pause on.
    EXPECT_TRUE(Turn(P));
    EXPECT_TRUE(Turn(P | F1));
    EXPECT_EQ(gPause.overlay, OverlayHelp);
    for (int t = 0; t < 5; ++t) EXPECT_TRUE(Turn(F1 | P)); // both still held: no new press
    EXPECT_EQ(gPause.overlay, OverlayHelp);
    EXPECT_TRUE(gPause.pauseRequested);
    EXPECT_TRUE(Turn(0));
    EXPECT_TRUE(Turn(F1));
    EXPECT_EQ(gPause.overlay, OverlayNone);
    EXPECT_TRUE(gPause.pauseRequested);
    EXPECT_TRUE(Turn(0));
    EXPECT_FALSE(Turn(P));
    EXPECT_EQ(Events(), (std::vector<std::string>{"music-pause", "music-resume"}));
}

TEST_F(PauseInProcess, TheLanguageRowSwitchesTheWordsOfTheFrozenScreenAtOnceAndIsSaved) {
    ZT_SKIP_WITHOUT_MEDIA();
    gSession.screenState = ScreenTitle;
    gSession.menuCursorY = 285;
    gSession.frameCounter = 40;
    ClearScreen();
    RunScreen(ScreenTitle);
    FlipScreen();
    const SessionState before = gSession;
    Texts();
    Events();

    EXPECT_TRUE(Turn(F1));
    EXPECT_EQ(Events(), std::vector<std::string>{"music-pause"});
    std::vector<std::string> shown = Texts();
    EXPECT_TRUE(Has(shown, "言語 / language"));
    EXPECT_TRUE(Has(shown, "日本語"));
    for (int pad : {PadDown, 0, PadDown, 0, PadDown, 0}) EXPECT_TRUE(Turn(0, pad));
    EXPECT_EQ(gPause.helpRow, HelpRowLanguage);
    Texts();

    EXPECT_TRUE(Turn(0, PadRight));
    EXPECT_EQ(gLanguage, LanguageEnglish);
    EXPECT_EQ(gSettings.language, LanguageEnglish);
    shown = Texts();
    // The screen behind the panel is drawn again in English, then the panel over it.
    for (const char* part :
         {"Score Attack", "Info & Research", "Language", "English", "Controls & Settings"})
        EXPECT_TRUE(Has(shown, part)) << part;
    EXPECT_FALSE(Has(shown, "スコアアタック"));
    EXPECT_EQ(Events(), std::vector<std::string>{"write settings.ini"});
    Settings saved;
    std::string problem;
    EXPECT_EQ(ParseSettings(zt::ReadFile("settings.ini"), saved, problem), 0);
    EXPECT_EQ(saved.language, LanguageEnglish);

    // The next paused turns show the kept English frame without drawing the screen again.
    EXPECT_TRUE(Turn(0));
    shown = Texts();
    EXPECT_FALSE(Has(shown, "Score Attack"));
    EXPECT_TRUE(Has(shown, "Language"));

    // Left switches back, and nothing of the game moved meanwhile.
    EXPECT_TRUE(Turn(0, PadLeft));
    EXPECT_EQ(gLanguage, LanguageJapanese);
    EXPECT_TRUE(Has(Texts(), "スコアアタック"));
    EXPECT_EQ(gSession.frameCounter, before.frameCounter);
    EXPECT_EQ(gSession.menuCursorY, before.menuCursorY);
    EXPECT_EQ(gSession.inputWait, before.inputWait);
    EXPECT_EQ(gSession.screenState, before.screenState);
    EXPECT_FALSE(Turn(F1));
}

} // namespace
