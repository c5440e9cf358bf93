// SPDX-License-Identifier: MIT
// The watch page plays a replay as the runner plays it, in either language: in headless
// Chromium, on the page's virtual clock, the canvas at chosen turns equals the runner's --shot
// of the same replay pixel for pixel outside the texts it drew (and within a small tolerance
// inside them), and the game's state equals the runner's --dump, every key.
#include "support/browser.h"
#include "support/canvas_compare.h"
#include "support/replay_maker.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(WebWatch, TheCanvasIsTheRunnersFrameAndTheStateItsDump) {
    ZT_SKIP_WITHOUT_WEB();
    ZT_SKIP_WITHOUT_MEDIA();
    zt::StartMedia(1, "", PlatformBackend::Null);
    // A round that dries up in pass 2597: its play, its end screen and the tally counting up
    // to its total (at normal speed a turn is two ticks: 140 turns are 4.7 s of the 5 s).
    const int levels[5] = {3, 1, 1, 3, 5};
    const Replay replay = zt::MakeReplay(1, levels, 0, zt::ChaseNearest);
    const int end = replay.results.passes - 1;
    const std::vector<int> turns = {0, 1, 2, 59, 600, end - 1, end, end + 1, end + 60, end + 140};
    // In both languages: English is drawn in the proportional face, from atlases of its own.
    for (const char* language : {"ja", "en"}) {
        SCOPED_TRACE(language);
        zt::TempDir dir;
        zt::WriteFile(dir / "round.ztr", zt::ReplayBytes(replay));
        ASSERT_EQ(zt::RunnerFrames(dir, dir / "round.ztr", turns,
                                   {"--trace", dir / "trace", "--language", language}),
                  0);

        zt::StaticServer server({{"/", ZENTARIS_WEB_DIR}, {"/t", dir.path}});
        zt::Browser browser;
        ASSERT_TRUE(browser.Ready());
        ASSERT_TRUE(browser.Open(
            server.Url(std::string("/watch.html?test&replay=/t/round.ztr&language=") + language)));
        browser.Evaluate("zentaris.start()");
        for (int t : turns) {
            const std::string n = std::to_string(t);
            const zt::Comparison c = zt::PageAgainstRunner(browser, dir, t);
            EXPECT_EQ(c.outside, 0) << "turn " << t;
            EXPECT_LE(c.worstInside, zt::TextTolerance)
                << "turn " << t << ", " << c.inside << " pixels";
            if (c.inside)
                printf("turn %d: %d text pixels differ, by %d at most\n", t, c.inside,
                       c.worstInside);
            nlohmann::json web = browser.Evaluate("zentaris.dump()");
            nlohmann::json native =
                nlohmann::json::parse(zt::ReadFile(dir / ("dump" + n + ".json")));
            for (auto& [key, value] : native.items())
                EXPECT_EQ(web.value(key, nlohmann::json()), value) << "turn " << t << ": " << key;
            EXPECT_EQ(web.size(), native.size()) << "turn " << t;
        }
        // Every sound and tune the runner's trace lists, played in the page at the same turns
        // (the page counts what comes before the first turn, the tunes of the start, as turn 0).
        std::vector<std::string> traced;
        std::istringstream trace(zt::ReadFile(dir / "trace"));
        for (std::string line; std::getline(trace, line);) {
            int turn = std::max(0, atoi(line.c_str()));
            std::string event = line.substr(line.find(' ') + 1);
            bool sounding = event.rfind("sound", 0) == 0 || event.rfind("music media/", 0) == 0;
            if (sounding && turn <= turns.back())
                traced.push_back(std::to_string(turn) + " " + event);
        }
        std::vector<std::string> played;
        for (const auto& line : browser.Evaluate("zentaris.sounded()")) played.push_back(line);
        ASSERT_GT(traced.size(), 10u);
        EXPECT_EQ(played, traced);
        EXPECT_EQ(browser.Evaluate("zentaris.volumes()"), nlohmann::json::parse("[1, 1]"));
    }
}

} // namespace

namespace {

TEST(WebWatch, AReplayOfAnotherSimulationVersionIsRefusedWithItsReason) {
    ZT_SKIP_WITHOUT_WEB();
    zt::TempDir dir;
    zt::StartMedia(1, "", PlatformBackend::Null);
    const int levels[5] = {3, 3, 3, 3, 3};
    Replay replay = zt::MakeReplay(5, levels, 0, zt::ChaseNearest);
    replay.simulationVersion = SimulationVersion + 1; // a newer game's round
    zt::WriteFile(dir / "newer.ztr", zt::ReplayBytes(replay));
    zt::StaticServer server({{"/", ZENTARIS_WEB_DIR}, {"/t", dir.path}});
    zt::Browser browser;
    ASSERT_TRUE(browser.Ready());
    ASSERT_TRUE(browser.Open(server.Url("/watch.html?test&replay=/t/newer.ztr")));
    browser.Evaluate("zentaris.start()");
    EXPECT_TRUE(browser.Evaluate("zentaris.finished()").get<bool>());
    EXPECT_EQ(browser.Evaluate("zentaris.exitCode()").get<int>(), 2);
    EXPECT_EQ(browser.Evaluate("zentaris.turns()").get<int>(), 0) << "not one frame played";
    const std::string shown = browser.Evaluate("document.getElementById('cover').textContent");
    EXPECT_NE(shown.find("cannot be played"), std::string::npos) << shown;
    EXPECT_NE(shown.find("simulation version"), std::string::npos) << shown;
}

// Each tune decodes to its first play and one loop: the head (as long as the synthesiser's
// release after the tune's end) and exactly the MIDI file's length in samples.
TEST(WebWatch, TunesLoopWhereTheirMidiFilesEnd) {
    ZT_SKIP_WITHOUT_WEB();
    nlohmann::json manifest =
        nlohmann::json::parse(zt::ReadFile(ZENTARIS_WEB_DIR "/manifest.json"));
    ASSERT_EQ(manifest["music"].size(), 7u);
    zt::StaticServer server({{std::string("/"), std::string(ZENTARIS_WEB_DIR)}});
    zt::Browser browser;
    ASSERT_TRUE(browser.Ready());
    ASSERT_TRUE(browser.Open(server.Url("/verify.html")));
    for (auto& [name, tune] : manifest["music"].items()) {
        const std::string file = manifest["files"][tune["file"].get<std::string>()];
        nlohmann::json decoded =
            browser.Evaluate("(async () => { const c = new OfflineAudioContext(2, 1, 44100);"
                             " const b = await c.decodeAudioData(await (await fetch('/" +
                             file +
                             "')).arrayBuffer());"
                             " return { frames: b.length, rate: b.sampleRate }; })()");
        EXPECT_EQ(decoded["rate"].get<int>(), 44100) << name;
        EXPECT_EQ(decoded["frames"].get<long>(),
                  tune["head"].get<long>() + tune["length"].get<long>())
            << name;
        EXPECT_GT(tune["length"].get<long>(), 44100 * 10) << name;
    }
}

} // namespace

namespace {

// The viewer's keys as in the window: → held runs four passes a turn, P stands the game still
// (the turns go on, no pass runs) and P again lets it go on, F1's volumes set the page's
// mixer; Escape ends the watch.
TEST(WebWatch, TheViewersKeysFastForwardPauseAndEnd) {
    ZT_SKIP_WITHOUT_WEB();
    ZT_SKIP_WITHOUT_MEDIA();
    zt::TempDir dir;
    zt::StartMedia(1, "", PlatformBackend::Null);
    const int levels[5] = {5, 5, 5, 1, 1};
    zt::WriteFile(dir / "round.ztr",
                  zt::ReplayBytes(zt::MakeReplay(2, levels, 0, zt::ChaseNearest)));
    zt::StaticServer server({{"/", ZENTARIS_WEB_DIR}, {"/t", dir.path}});
    zt::Browser browser;
    ASSERT_TRUE(browser.Ready());
    ASSERT_TRUE(browser.Open(server.Url("/watch.html?test&replay=/t/round.ztr")));
    browser.Evaluate("zentaris.start()");
    auto frame = [&] { return browser.Evaluate("zentaris.dump()")["frameCounter"].get<int>(); };
    browser.Evaluate("zentaris.step(10)");
    const int before = frame();
    browser.Evaluate("zentaris.keys(['ArrowRight']); zentaris.step(10)");
    EXPECT_EQ(frame(), before + 40);
    browser.Evaluate(
        "zentaris.keys(['KeyP']); zentaris.step(1); zentaris.keys([]); zentaris.step(9)");
    const int paused = frame();
    EXPECT_TRUE(browser.Evaluate("zentaris.dump()")["paused"].get<bool>());
    browser.Evaluate("zentaris.step(20)");
    EXPECT_EQ(frame(), paused);
    browser.Evaluate(
        "zentaris.keys(['KeyP']); zentaris.step(1); zentaris.keys([]); zentaris.step(9)");
    EXPECT_FALSE(browser.Evaluate("zentaris.dump()")["paused"].get<bool>());
    EXPECT_GT(frame(), paused);
    // The F1 panel's music volume is the page's music gain.
    browser.Evaluate("zentaris.keys(['F1']); zentaris.step(1); zentaris.keys([]); zentaris.step(2);"
                     "zentaris.keys(['ArrowLeft']); zentaris.step(1); zentaris.keys([]);"
                     "zentaris.step(2)");
    nlohmann::json settings = browser.Evaluate("zentaris.dump()")["settings"];
    EXPECT_EQ(settings["musicVolume"], 9);
    nlohmann::json volumes = browser.Evaluate("zentaris.volumes()");
    EXPECT_NEAR(volumes[0].get<double>(), 0.9, 1e-6);
    EXPECT_NEAR(volumes[1].get<double>(), 1.0, 1e-6);
    browser.Evaluate("zentaris.keys(['Escape']); zentaris.step(2)");
    EXPECT_TRUE(browser.Evaluate("zentaris.finished()").get<bool>());
    EXPECT_EQ(browser.Evaluate("zentaris.exitCode()").get<int>(), 0);
}

} // namespace
