// SPDX-License-Identifier: MIT
// A headless run of the game with its dumps, texts and trace, and the game inside the test
// process: the rig shared by the screen suites.
#pragma once

#include "support/test_support.h"

#include "app/main_loop.h"
#include "base/assets.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "round/round_state.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

using zt::PrepareMedia;

// One run of the headless game with dumps and texts after chosen passes.
struct GameRun {
    zt::TempDir dir;
    GameRun() { PrepareMedia(dir); }
    void Go(const std::string& keys, unsigned frames, const std::vector<unsigned>& dumps,
            const std::vector<unsigned>& texts = {}) {
        std::vector<std::string> args = {"--dir",    dir.path,
                                         "--frames", std::to_string(frames),
                                         "--keys",   zt::KeyScript(dir, keys),
                                         "--trace",  dir / "trace"};
        for (unsigned p : dumps)
            args.insert(args.end(), {"--dump", std::to_string(p) + ":" +
                                                   dir / ("d" + std::to_string(p) + ".json")});
        for (unsigned p : texts)
            args.insert(args.end(),
                        {"--texts", std::to_string(p) + ":" + dir / ("t" + std::to_string(p))});
        ASSERT_EQ(zt::RunHeadless(args), 0);
    }
    zt::Json Dump(unsigned pass) const {
        return zt::ReadJson(dir / ("d" + std::to_string(pass) + ".json"));
    }
    std::vector<std::string> Events(const std::string& event) const {
        return zt::TraceLines(dir / "trace", event);
    }
    // The texts drawn in a pass, "X Y SIZE R G B TEXT" each.
    std::vector<std::string> Texts(unsigned pass) const {
        return Lines(zt::ReadFile(dir / ("t" + std::to_string(pass))));
    }
    static std::vector<std::string> Lines(const std::string& s) {
        std::vector<std::string> out;
        std::istringstream in(s);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

// The game inside this process, off-screen, its assets loaded from a scratch folder.
class InProcess : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static zt::TempDir dir;
        zt::StartGameIn(dir, 1);
        ResetForNextRound();
        PlatformBeginPass(0);
        PlatformSetHandlerPhase(true); // waits and flips show up in the trace
    }
    static void TearDownTestSuite() { EndMedia(); }
    void SetUp() override {
        trace = std::make_unique<zt::Capture>(zt::Capture::Trace);
        texts = std::make_unique<zt::Capture>(zt::Capture::Texts);
        PlatformSetKeys(0, false);
    }
    void TearDown() override {
        trace.reset();
        texts.reset();
    }
    // Trace events since the last call, without their pass number: "sound media/x.wav".
    std::vector<std::string> Events() { return trace->TakeEvents(); }
    // Texts drawn since the last call, "X Y SIZE R G B TEXT" each.
    std::vector<std::string> Texts() { return zt::Lines(texts->TakeTexts()); }
    std::unique_ptr<zt::Capture> trace, texts;
};

} // namespace
