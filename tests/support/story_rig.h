// SPDX-License-Identifier: MIT
// In-process rig for the story suites: the media kit off-screen, the story handler driven
// pass by pass as the main loop drives it, with the trace and the drawn texts at hand.
#pragma once

#include "app/main_loop.h"
#include "base/assets.h"
#include "base/session_state.h"
#include "base/story_steps.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "records/records.h"
#include "story/story_screen.h"
#include "story/story_script.h"
#include "story/story_state.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace storyrig {

// Every row of the script, act by act in step order.
inline std::vector<const ScriptStep*> AllRows() {
    std::vector<const ScriptStep*> rows;
    for (const ScriptAct& act : storyActs)
        for (int i = 0; i < act.count; ++i) rows.push_back(&act.rows[i]);
    return rows;
}

// The lowest award total of each shield.
inline std::vector<int> AwardTotals() {
    std::vector<int> totals;
    for (int t = 0; t <= 25; ++t)
        if (totals.empty() || ShieldForPoints(t) != ShieldForPoints(totals.back()))
            totals.push_back(t);
    return totals;
}

// Steps that do not wait for a page turn.
inline bool IsAutomatic(const ScriptStep& s) {
    switch (s.kind) {
    case StepSceneChange:
    case StepSoundCue:
    case StepMusicCue:
    case StepPassThrough:
    case StepOpponentTurn:
    case StepHandOff:
    case StepLoseExit:
    case StepDim:
    case StepFinalFade:
        return true;
    default:
        return false;
    }
}

// A file as the trace names it.
inline std::string GameName(const char* path) {
    std::string name = path;
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

// The trace events of the scene changes and music cues of steps first..last (no match
// steps): what walking that stretch of the script loads and plays.
inline std::vector<std::string> SceneEvents(int first, int last) {
    std::vector<std::string> events;
    for (const ScriptStep* s : AllRows()) {
        if (s->step < first || s->step > last) continue;
        if (s->kind == StepMusicCue) {
            events.push_back("music-stop");
            events.push_back("music " + GameName(s->music));
        } else if (s->kind == StepSceneChange) {
            if (s->music) events.push_back("music-stop");
            events.push_back("load " + GameName(s->background));
            if (s->music) events.push_back("music " + GameName(s->music));
        }
    }
    return events;
}

// A small RGBA picture as a PNG file (stored, uncompressed), for pictures whose pixels a
// test wants to find again on the screen. Pixels are 0xRRGGBBAA.
inline std::string MakePng(int w, int h, const std::vector<uint32_t>& px) {
    auto crc = [](const std::string& bytes) {
        uint32_t c = 0xffffffffu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return c ^ 0xffffffffu;
    };
    auto be32 = [](uint32_t v) {
        return std::string{(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32((uint32_t)data.size()) + type + data + be32(crc(type + data));
    };
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw += '\0';
        for (int x = 0; x < w; ++x) raw += be32(px[y * w + x]);
    }
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n >= raw.size();
        z += (char)(last ? 1 : 0);
        z += (char)(n & 255);
        z += (char)(n >> 8);
        z += (char)(~n & 255);
        z += (char)((~n >> 8) & 255);
        z += raw.substr(at, n);
        if (last) break;
    }
    z += be32((b << 16) | a);
    std::string ihdr = be32(w) + be32(h) + std::string{8, 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) +
           chunk("IEND", "");
}

// Loads a w x h picture whose pixel (x, y) is paint(x, y).
template <typename Paint>
int TestImage(const zt::TempDir& dir, const std::string& name, int w, int h, Paint paint) {
    std::vector<uint32_t> px(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * w + x] = paint(x, y);
    std::string path = dir / name;
    zt::WriteFile(path, MakePng(w, h, px));
    return LoadImage(path.c_str());
}

// The colour of a back-buffer pixel as 0xRRGGBB.
inline uint32_t Pixel(int x, int y) {
    return PlatformBackBuffer()[y * ScreenWidth + x] & 0xffffff;
}

// The media kit started once for the whole suite, its assets loaded.
inline void StartMedia() {
    static bool started = false;
    if (started) return;
    started = true;
    zt::StartMedia(7);
    LoadAssets();
    // Sounds named after their handles, so the trace names them whether or not the
    // media folder has the real ones.
    static zt::TempDir soundDir;
    const struct {
        int* handle;
        const char* name;
    } sounds[] = {{&sndSoft003, "sndSoft003"},
                  {&sndCursor31, "sndCursor31"},
                  {&sndCursor12, "sndCursor12"},
                  {&sndBuuu, "sndBuuu"},
                  {&sndSurroundings10, "sndSurroundings10"}};
    for (const auto& s : sounds) {
        std::string path = soundDir / (std::string(s.name) + ".wav");
        zt::WriteFile(path, "RIFF");
        *s.handle = LoadSound(path.c_str());
    }
}

// How many trace lines name `what`.
inline int CountOf(const std::vector<std::string>& lines, const std::string& what) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(what) != std::string::npos;
    return n;
}

using Text = zt::DrawnText;

// One pass of the main loop on the story screen (or whatever screen the story left for,
// which these tests do not run).
class StoryRig : public ::testing::Test {
  protected:
    zt::TempDir dir;
    FILE* trace = nullptr;
    bool withTitleAndRanking = false; // run the screens the story is entered from and left to
    std::vector<int> stepsBeforePass; // storyStep when each pass began, by frameCounter
    std::vector<int> stepsAfterPass;  // and when it ended

    void SetUp() override {
        StartMedia();
        trace = fopen((dir / "trace.txt").c_str(), "w");
        PlatformSetTraceFile(trace);
        gSession.screenState = ScreenStory;
        gSession.screenPage = 0;
        gSession.storyStep = 2;
        gSession.inputWait = 10;
        gSession.continuesLeft = 3;
        gSession.storyTotal = 0;
        gSession.storyShortcutStep = 0;
        gStory.matchResult = 0;
        gRecords.storyResult = 0;
        gSession.frameCounter = 0;
        SetBrightness(255, 255, 255);
    }
    void TearDown() override {
        PlatformSetTraceFile(nullptr);
        if (trace) fclose(trace);
        PlatformSetKeys(0, false);
    }

    void Pass(int keys = 0) {
        stepsBeforePass.push_back(gSession.storyStep);
        PlatformBeginPass((int)gSession.frameCounter);
        PlatformSetKeys(keys, false);
        ClearScreen();
        PlatformSetHandlerPhase(true);
        if (gSession.screenState == ScreenStory)
            RunScreen(ScreenStory);
        else if (withTitleAndRanking && gSession.screenState == ScreenTitle)
            RunScreen(ScreenTitle);
        else if (withTitleAndRanking && gSession.screenState == ScreenRanking)
            RunScreen(ScreenRanking);
        PlatformSetHandlerPhase(false);
        FlipScreen();
        gSession.frameCounter += 1;
        stepsAfterPass.push_back(gSession.storyStep);
    }

    // One pass, returning the texts it drew.
    std::vector<Text> PassTexts(int keys = 0) {
        return zt::CaptureTexts([&] { Pass(keys); });
    }

    // Turns pages with a held key until storyStep reaches `step` or the story leaves its
    // screen; gives up after `limit` passes.
    void TurnTo(int step, int limit = 4000) {
        for (int i = 0;
             i < limit && gSession.storyStep != step && gSession.screenState == ScreenStory; ++i)
            Pass(PadDown);
        ASSERT_EQ(gSession.storyStep, step);
    }

    // What the round-end screen does when the player leaves it.
    void FinishMatch(int result) {
        ASSERT_EQ(gSession.screenState, ScreenSetup);
        gStory.matchResult = result;
        gSession.storyStep += 1;
        if (gStory.matchResult != -1)
            gSession.storyTotal += gStory.matchResult + gSession.continuesLeft + 1;
        gSession.screenState = ScreenStory;
        gSession.inputWait = 10;
        PlayMusicFile(gSession.storyStep >= HostTuneStep ? "media\\tamco02.mid"
                                                         : "media\\tamco05.mid",
                      PlayLoop);
    }

    std::vector<std::string> Trace(const std::string& event = "") {
        fflush(trace);
        return zt::TraceLines(dir / "trace.txt", event);
    }

    int Brightness() {
        int rgb[3];
        PlatformGetBrightness(rgb);
        return rgb[0];
    }
};

} // namespace storyrig
