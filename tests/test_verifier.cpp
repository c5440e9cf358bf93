// SPDX-License-Identifier: MIT
// zentaris-verify: the same JSON line and exit code as `zentaris-headless --verify` on every
// kind of replay, files that are not replays refused at once, and no SDL, font or sound
// library loaded.
#include "support/replay_maker.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/stat.h>

namespace {

struct Output {
    int code;
    std::string out, err;
};

Output RunCommand(const zt::TempDir& dir, const std::string& program,
                  const std::vector<std::string>& args) {
    Output o;
    o.code = zt::RunProgram(program, args, dir / "err", dir / "out");
    o.out = zt::ReadFile(dir / "out");
    o.err = zt::ReadFile(dir / "err");
    return o;
}

int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

TEST(Verifier, PrintsWhatTheRunnerPrintsForEveryKindOfReplay) {
    zt::TempDir dir;
    zt::StartMedia(1, "", PlatformBackend::Null);
    std::vector<zt::ReplayCase> cases = zt::WriteReplayCases(dir);
    std::set<int> endReasons;
    for (const zt::ReplayCase& c : cases) {
        Output lean = RunCommand(dir, ZENTARIS_VERIFY, {c.path});
        Output runner = RunCommand(dir, ZENTARIS_HEADLESS, {"--verify", c.path});
        // The runner's arguments, as a server passes them to either program.
        Output asRunner = RunCommand(dir, ZENTARIS_VERIFY, {"--verify", c.path});
        EXPECT_EQ(lean.code, c.code) << c.name << ": " << lean.out << lean.err;
        EXPECT_EQ(asRunner.code, c.code) << c.name;
        EXPECT_EQ(asRunner.out, lean.out) << c.name;
        EXPECT_EQ(runner.code, c.code) << c.name;
        EXPECT_EQ(lean.out, runner.out) << c.name;
        EXPECT_EQ(Lines(lean.out), 1) << c.name;
        EXPECT_EQ(Lines(lean.err), c.code == 2 ? 1 : 0) << c.name << ": " << lean.err;
        size_t at = lean.out.find("\"endReason\":");
        if (c.code == 0 && at != std::string::npos) endReasons.insert(lean.out[at + 12] - '0');
    }
    EXPECT_EQ(endReasons, (std::set<int>{0, 1, 2})) << "every way a round ends is among them";
}

TEST(Verifier, RefusesWhatIsNotAReplayFileAtOnce) {
    zt::TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    zt::WriteFile(dir / "empty.ztr", "");
    const struct {
        std::vector<std::string> args;
        const char* error; // in the JSON line; nullptr: a usage error, no JSON
    } cases[] = {
        {{fifo}, "not a regular file"},     // would wait for a writer for ever
        {{dir.path}, "not a regular file"}, // a folder
        {{dir / "missing.ztr"}, "No such file or directory"},
        {{dir / "empty.ztr"}, nullptr}, // read, and refused as no replay
        {{}, nullptr},
        {{"a.ztr", "b.ztr"}, nullptr},
        {{"--verify", "a.ztr", "b.ztr"}, nullptr},
    };
    for (const auto& c : cases) {
        Output o = RunCommand(dir, ZENTARIS_VERIFY, c.args);
        std::string what = c.args.empty() ? "no argument" : c.args[0];
        EXPECT_EQ(o.code, 2) << what;
        EXPECT_EQ(Lines(o.err), 1) << what << ": " << o.err;
        if (c.error) {
            EXPECT_NE(o.out.find(c.error), std::string::npos) << what << ": " << o.out;
        }
        if (c.args.size() == 1) {
            Output runner = RunCommand(dir, ZENTARIS_HEADLESS, {"--verify", c.args[0]});
            EXPECT_EQ(runner.code, 2) << what;
            EXPECT_EQ(runner.out, o.out) << what;
        }
    }
}

TEST(Verifier, LoadsNoMediaLibrary) {
    zt::TempDir dir;
    ASSERT_EQ(zt::RunProgram("ldd", {ZENTARIS_VERIFY}, "", dir / "ldd"), 0);
    const std::string libs = zt::ReadFile(dir / "ldd");
    for (const char* name : {"SDL", "ttf", "mixer", "fontconfig", "freetype", "asound", "pulse",
                             "httplib", "ssl", "png", "jpeg"})
        EXPECT_EQ(libs.find(name), std::string::npos) << name << " in\n" << libs;
}

} // namespace
