// SPDX-License-Identifier: MIT
// Return and Space (K and S in a key script) act as right on every screen but the round,
// where they do nothing: the same runs with R, K or S give the same game.
#include "support/test_support.h"

#include "base/assets.h"
#include "base/session_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Every letter R of a key script's key lists replaced (comments are not used here).
std::string WithConfirm(const std::string& script, char letter) {
    std::string out = script;
    bool inKeys = false;
    for (char& c : out) {
        if (c == '\n') inKeys = false;
        if (c == ' ') inKeys = true;
        if (inKeys && c == 'R') c = letter;
    }
    return out;
}

struct Outcome {
    std::map<unsigned, std::string> dumps;
    std::string trace;
};

Outcome RunGameWith(const std::string& script, unsigned frames, const std::vector<unsigned>& dumps,
                    const std::string& scoreFile = "") {
    zt::TempDir dir;
    zt::PrepareMedia(dir);
    if (!scoreFile.empty()) zt::WriteFile(dir / "score.zts", scoreFile);
    std::vector<std::string> args = {"--dir",    dir.path,
                                     "--seed",   "3",
                                     "--keys",   zt::KeyScript(dir, script),
                                     "--frames", std::to_string(frames),
                                     "--trace",  dir / "trace"};
    for (unsigned p : dumps)
        args.insert(args.end(), {"--dump", std::to_string(p) + ":" + dir / std::to_string(p)});
    EXPECT_EQ(0, zt::RunHeadless(args));
    Outcome o;
    for (unsigned p : dumps) o.dumps[p] = zt::ReadFile(dir / std::to_string(p));
    o.trace = zt::ReadFile(dir / "trace");
    return o;
}

struct Road {
    const char* name;
    std::string script; // with R for every confirm, and "-" where K and S are held instead
    unsigned frames;
    std::vector<unsigned> dumps;
    std::vector<int> screens; // screenState at each dump: the road really goes there
};

// Roads through every screen that reads right. In the round, the R script holds nothing
// where the others hold their confirm key.
const Road roads[] = {
    {"story box, story pages",
     "0 D\n6 R\n16 R\n40 R\n60 R\n80 R\n",
     100,
     {6, 16, 40, 60, 99},
     {ScreenTitle, ScreenStory, ScreenStory, ScreenStory, ScreenStory}},
    {"lectures: topic, pages, back",
     "0 D\n6 D\n12 R\n30 R\n50 R\n70 R\n90 R\n",
     110,
     {12, 30, 50, 109},
     {ScreenResearch, ScreenResearch, ScreenResearch, ScreenResearch}},
    {"ranking from the title, and leaving it",
     "0 D\n6 D\n12 D\n18 R\n40 R\n",
     50,
     {18, 40, 49},
     {ScreenRanking, ScreenTitle, ScreenTitle}},
    {"draw speed", "0-18 D\n19-45 R\n", 46, {24, 34, 45}, {ScreenTitle, ScreenTitle, ScreenTitle}},
};

TEST(ConfirmKeys, ActAsRightOnTheMenuScreens) {
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Outcome right = RunGameWith(road.script, road.frames, road.dumps);
        for (size_t i = 0; i < road.dumps.size(); ++i)
            EXPECT_EQ(zt::ParseJson(right.dumps[road.dumps[i]])["screenState"].Int(),
                      road.screens[i])
                << "pass " << road.dumps[i];
        for (char letter : {'K', 'S'}) {
            SCOPED_TRACE(letter);
            Outcome confirm =
                RunGameWith(WithConfirm(road.script, letter), road.frames, road.dumps);
            EXPECT_EQ(confirm.dumps, right.dumps);
            EXPECT_EQ(confirm.trace, right.trace);
        }
    }
}

// A whole score-attack run: the title's entry, the setup's levels and start, the end screen,
// the name entry and leaving the ranking, all with the confirm key. In the round the confirm
// key is held for long stretches and steers nothing.
TEST(ConfirmKeys, ScoreAttackRunWithConfirmAloneAndNothingInTheRound) {
    const std::string script = "5 R\n20 D\n30 R\n40 U\n50 R\n"
                               "100-700 -\n1500-2500 -\n"
                               "4300 U\n4310 U\n4320 R\n4330 D\n4340 R\n4350 U\n4360 R\n4380 R\n";
    const std::vector<unsigned> dumps = {30, 50, 700, 2500, 4299, 4300, 4360, 4389};
    auto inRound = [](std::string s, char letter) {
        for (const char* range : {"100-700 -", "1500-2500 -"}) {
            std::string held = std::string(range).substr(0, strlen(range) - 1) + letter;
            s.replace(s.find(range), strlen(range), held);
        }
        return s;
    };
    Outcome right = RunGameWith(script, 4390, dumps, "1 2 3 edited");
    zt::Json raised = zt::ParseJson(right.dumps[30]);
    EXPECT_EQ(raised["paramLevel"][0].Int(), 4); // right on the G row raised it
    EXPECT_EQ(zt::ParseJson(right.dumps[700])["screenState"].Int(), ScreenPlay);
    EXPECT_EQ(zt::ParseJson(right.dumps[4300])["screenState"].Int(), ScreenRanking);
    EXPECT_EQ(zt::ParseJson(right.dumps[4389])["screenState"].Int(), ScreenTitle);
    for (char letter : {'K', 'S'}) {
        SCOPED_TRACE(letter);
        Outcome confirm =
            RunGameWith(inRound(WithConfirm(script, letter), letter), 4390, dumps, "1 2 3 edited");
        EXPECT_EQ(confirm.dumps, right.dumps);
        EXPECT_EQ(confirm.trace, right.trace);
    }
}

TEST(ConfirmKeys, CountAsRightBehindTheOtherDirections) {
    zt::StartMedia();
    const int confirm = 1 << KeyConfirm;
    struct Case {
        int bits, keys, dir;
    } cases[] = {
        {0, confirm, DirRight},        {PadDown, confirm, DirDown}, {PadLeft, confirm, DirLeft},
        {PadUp, confirm, DirUp},       {0, 1 << KeyPause, DirNone}, {0, 1 << KeyHelp, DirNone},
        {PadRight, confirm, DirRight},
    };
    for (const Case& c : cases) {
        PlatformSetKeys(c.bits, false, c.keys);
        EXPECT_EQ(c.dir, ReadDirection()) << c.bits << " " << c.keys;
        // The round steers from the raw bits, which confirm leaves alone.
        EXPECT_EQ(c.bits, ReadPadState(PadKeyboardAndPad1));
    }
    PlatformSetKeys(0, false);
}

TEST(ConfirmKeys, KeyScriptTakesTheNewLettersAndRefusesOthers) {
    zt::TempDir dir;
    EXPECT_EQ(0, zt::RunHeadless({"--dir", dir.path, "--frames", "3", "--keys",
                                  zt::KeyScript(dir, "0 PHKS\n1 UDLRK\n2 -\n")}));
    std::string err = dir / "err";
    EXPECT_EQ(2, zt::RunHeadless({"--dir", dir.path, "--frames", "3", "--keys",
                                  zt::KeyScript(dir, "0 KZ\n", "bad.txt")},
                                 err));
    EXPECT_NE(zt::ReadFile(err).find("line 1"), std::string::npos);
}

} // namespace
