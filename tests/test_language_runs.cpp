// SPDX-License-Identifier: MIT
// The language changes only the words on screen: the same keys play the same game in
// Japanese and in English, dump for dump, sound for sound and file for file, and a replay
// recorded in one language verifies and plays the same in the other.
#include "support/test_support.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr unsigned DumpEvery = 23;

struct Scenario {
    const char* keys; // in scripts/compare
    unsigned seed, frames;
    const char* scoreFile;          // copied in as score.zts, or nullptr
    unsigned denseFirst, denseLast; // every pass of these is dumped, the rest every 23rd
    bool Dumped(unsigned pass) const {
        return pass % DumpEvery == 0 || (pass >= denseFirst && pass <= denseLast);
    }
};

// A score-attack round through its end screen, its tally (every pass) and a typed name, and
// the story from its title box through the prologue (every pass), a lost match, the retry
// panel and a continue to the ranking.
const Scenario scenarios[] = {
    {"score-attack.keys", 3, 4840, "good.zts", 4140, 4600},
    {"story.keys", 5, 9716, nullptr, 0, 700},
};

std::string Compare(const std::string& name) {
    return std::string(ZENTARIS_SOURCE_DIR) + "/scripts/compare/" + name;
}

// A dump without its language, the one key that tells the runs apart.
std::string WithoutLanguage(std::string dump) {
    size_t at = dump.find(",\n  \"language\"");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) dump.erase(at, dump.find('\n', at + 2) - at);
    return dump;
}

std::vector<std::string> ReplayFiles(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.substr(n.size() - 4) == ".ztr") out.push_back(n);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// On the null backend: every piece of every screen runs, its words included, without the
// pixels, which keeps whole rounds quick enough for the sanitizer build. The English in the
// real fonts is measured by test_text_fit and drawn by the runner in test_language.
struct LanguageRun {
    zt::TempDir dir;
    void Go(const Scenario& s, const char* language) {
        zt::PrepareMedia(dir);
        if (s.scoreFile) zt::WriteFile(dir / "score.zts", zt::ReadFile(Compare(s.scoreFile)));
        std::vector<std::string> args = {"--dir",      dir.path,
                                         "--seed",     std::to_string(s.seed),
                                         "--frames",   std::to_string(s.frames),
                                         "--keys",     Compare(s.keys),
                                         "--trace",    dir / "trace",
                                         "--language", language,
                                         "--null"};
        for (unsigned p = 0; p < s.frames; ++p)
            if (s.Dumped(p)) args.insert(args.end(), {"--dump", std::to_string(p) + ":" + Dump(p)});
        args.insert(args.end(), {"--texts", "400:" + dir / "t400"});
        ASSERT_EQ(zt::RunHeadless(args, dir / "err"), 0);
    }
    std::string Dump(unsigned pass) const { return dir / ("d" + std::to_string(pass) + ".json"); }
};

// Each scenario played once in each language, on first use: a suite's process runs only
// what its test needs.
class LanguageRuns : public ::testing::Test {
  protected:
    static const std::array<LanguageRun, 2>& RunsOf(const Scenario& s) {
        static std::map<std::string, std::array<LanguageRun, 2>> runs;
        auto found = runs.find(s.keys);
        if (found != runs.end()) return found->second;
        std::array<LanguageRun, 2>& r = runs[s.keys];
        r[0].Go(s, "ja");
        r[1].Go(s, "en");
        return r;
    }
};

TEST_F(LanguageRuns, TheSameKeysPlayTheSameGameInBothLanguages) {
    ZT_SKIP_WITHOUT_MEDIA();
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.keys);
        const std::array<LanguageRun, 2>& r = RunsOf(s);
        for (unsigned p = 0; p < s.frames; ++p) {
            if (!s.Dumped(p)) continue;
            const std::string ja = zt::ReadFile(r[0].Dump(p)), en = zt::ReadFile(r[1].Dump(p));
            ASSERT_EQ(WithoutLanguage(ja), WithoutLanguage(en)) << "pass " << p;
            EXPECT_NE(ja, en);
        }
        EXPECT_EQ(zt::ReadFile(r[0].dir / "trace"), zt::ReadFile(r[1].dir / "trace"));
        EXPECT_EQ(zt::ReadFile(r[0].dir / "score.zts"), zt::ReadFile(r[1].dir / "score.zts"));
        EXPECT_EQ(ReplayFiles(r[0].dir / "replays"), ReplayFiles(r[1].dir / "replays"));
        EXPECT_EQ(zt::ReadFile(r[0].dir / "err"), zt::ReadFile(r[1].dir / "err"));
        // What was drawn differs: the words.
        EXPECT_NE(zt::ReadFile(r[0].dir / "t400"), zt::ReadFile(r[1].dir / "t400"));
    }
}

TEST_F(LanguageRuns, AReplayRecordedInOneLanguageVerifiesAndPlaysInTheOther) {
    ZT_SKIP_WITHOUT_MEDIA();
    const char* codes[2] = {"ja", "en"};
    for (int recorded = 0; recorded < 2; ++recorded) {
        SCOPED_TRACE(codes[recorded]);
        const LanguageRun& run = RunsOf(scenarios[0])[recorded];
        const std::vector<std::string> files = ReplayFiles(run.dir / "replays");
        ASSERT_EQ(files.size(), 1u);
        const std::string file = run.dir / ("replays/" + files[0]);
        // Both replays are the same bytes: the language is in no replay.
        const LanguageRun& other = RunsOf(scenarios[0])[1 - recorded];
        EXPECT_EQ(zt::ReadFile(file), zt::ReadFile(other.dir / ("replays/" + files[0])));

        EXPECT_EQ(
            zt::RunHeadless({"--verify", file}, run.dir / "verify.err", run.dir / "verify.out"), 0);
        const zt::Json verdict = zt::ParseJson(zt::ReadFile(run.dir / "verify.out"));
        EXPECT_TRUE(verdict["ok"].boolean);

        // Watched in either language, the round ends with the total it claims (the run stops
        // once the end screen may be left, a second after the tally is in), and every pass is
        // the same.
        const unsigned passes = (unsigned)verdict["passes"].Int();
        EXPECT_GT(verdict["finalScore"].Int(), 0);
        std::string dumps[2];
        for (int watched = 0; watched < 2; ++watched) {
            zt::TempDir dir;
            zt::PrepareMedia(dir);
            std::vector<std::string> args = {"--dir",      dir.path,       "--replay", file,
                                             "--language", codes[watched], "--null"};
            for (unsigned p = 0; p < passes + 400; p += 10)
                args.insert(args.end(),
                            {"--dump", std::to_string(p) + ":" + dir / std::to_string(p)});
            ASSERT_EQ(zt::RunHeadless(args, dir / "err"), 0);
            long long total = -1; // on the end screen's last dump
            for (unsigned p = 0; zt::FileExists(dir / std::to_string(p)); p += 10) {
                const std::string dump = zt::ReadFile(dir / std::to_string(p));
                dumps[watched] += WithoutLanguage(dump);
                const zt::Json j = zt::ParseJson(dump);
                EXPECT_EQ(j["language"].text, codes[watched]);
                if (j["screenState"].Int() == 4 || j["screenState"].Int() == 5)
                    total = j["finalScore"].Int();
            }
            EXPECT_EQ(total, verdict["finalScore"].Int());
        }
        EXPECT_EQ(dumps[0], dumps[1]);
    }
}

} // namespace
