// A headless run of the game with its dumps, texts and trace, and the game inside the test
// process: the rig shared by the screen suites.
#pragma once

#include "support/test_support.h"

#include "app/main_loop.h"
#include "app/assets.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "round/round_state.h"

#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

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
        trace = tmpfile();
        texts = tmpfile();
        PlatformSetTraceFile(trace);
        PlatformCaptureTexts(texts);
        PlatformSetKeys(0, false);
    }
    void TearDown() override {
        PlatformSetTraceFile(nullptr);
        PlatformCaptureTexts(nullptr);
        fclose(trace);
        fclose(texts);
    }
    // Lines written so far, then forgotten.
    static std::vector<std::string> Take(FILE* f) {
        fflush(f);
        rewind(f);
        std::vector<std::string> out;
        char buf[2048];
        while (fgets(buf, sizeof buf, f)) {
            std::string line = buf;
            if (!line.empty() && line.back() == '\n') line.pop_back();
            out.push_back(line);
        }
        rewind(f);
        if (ftruncate(fileno(f), 0) != 0) ADD_FAILURE() << "cannot reset a capture";
        return out;
    }
    // Trace events without their pass number: "sound media/x.wav", "delay 800".
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const std::string& l : Take(trace)) out.push_back(l.substr(l.find(' ') + 1));
        return out;
    }
    std::vector<std::string> Texts() { return Take(texts); }
    FILE* trace = nullptr;
    FILE* texts = nullptr;
};

} // namespace
