// The watch page plays a replay as the runner plays it, in either language: in headless
// Chromium, on the page's virtual clock, the canvas at chosen turns equals the runner's --shot
// of the same replay pixel for pixel outside the texts it drew (and within a small tolerance
// inside them), and the game's state equals the runner's --dump, every key.
#include "support/browser.h"
#include "support/replay_maker.h"
#include "support/test_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Inside the boxes of the texts drawn, a channel may differ by this much: the page draws
// text from glyph atlases made by the window's own text code, and measured 0 on every frame
// here; the margin only keeps an atlas made by another FreeType build from failing the test
// for an invisible difference.
constexpr int TextTolerance = 8;

struct Box {
    int x0, y0, x1, y1;
};

// Where a drawn text may have ink: its top-left less the outline, wide enough for its
// characters at the widest advance the face has, and the outline and bold spill.
std::vector<Box> TextBoxes(const std::string& texts) {
    std::vector<Box> boxes;
    std::istringstream in(texts);
    std::string line;
    while (std::getline(in, line)) {
        int x, y, size, r, g, b, used = 0;
        if (sscanf(line.c_str(), "%d %d %d %d %d %d %n", &x, &y, &size, &r, &g, &b, &used) < 6)
            continue;
        int chars = 0;
        for (size_t i = used; i < line.size(); ++i)
            chars += ((unsigned char)line[i] & 0xC0) != 0x80;
        boxes.push_back({x - 3, y - 3, x + chars * size + size / 4 + 4, y + size * 3 / 2 + 4});
    }
    return boxes;
}

std::vector<uint8_t> Base64(const std::string& s) {
    static const std::string abc =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    int bits = 0, value = 0;
    for (char c : s) {
        size_t k = abc.find(c);
        if (k == std::string::npos) continue;
        value = value << 6 | (int)k;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back((uint8_t)(value >> bits));
        }
    }
    return out;
}

struct Comparison {
    int outside = 0; // pixels that differ outside the text boxes
    int inside = 0;  // pixels that differ inside them
    int worstInside = 0;
};

Comparison Compare(const std::string& png, const std::vector<uint8_t>& rgba,
                   const std::vector<Box>& boxes) {
    Comparison c;
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return {640 * 480, 0, 0};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint32_t n = ((const uint32_t*)((const uint8_t*)s->pixels + y * s->pitch))[x];
            const uint8_t* w = &rgba[(size_t)(y * 640 + x) * 4];
            int d =
                std::max({std::abs((int)((n >> 16) & 255) - w[0]),
                          std::abs((int)((n >> 8) & 255) - w[1]), std::abs((int)(n & 255) - w[2])});
            if (!d) continue;
            bool inText = false;
            for (const Box& b : boxes) inText |= x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
            if (inText) {
                c.inside += 1;
                c.worstInside = std::max(c.worstInside, d);
            } else {
                c.outside += 1;
            }
        }
    SDL_FreeSurface(s);
    return c;
}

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
        zt::PrepareMedia(dir);
        std::vector<std::string> args = {"--dir",      dir.path,
                                         "--replay",   dir / "round.ztr",
                                         "--frames",   std::to_string(end + 141),
                                         "--trace",    dir / "trace",
                                         "--language", language};
        for (int t : turns) {
            const std::string n = std::to_string(t);
            args.insert(args.end(), {"--shot", n + ":" + (dir / ("shot" + n + ".png")), "--texts",
                                     n + ":" + (dir / ("texts" + n)), "--dump",
                                     n + ":" + (dir / ("dump" + n + ".json"))});
        }
        ASSERT_EQ(zt::RunHeadless(args), 0);

        zt::StaticServer server({{"/", ZENTARIS_WEB_DIR}, {"/t", dir.path}});
        zt::Browser browser;
        ASSERT_TRUE(browser.Ready());
        ASSERT_TRUE(browser.Open(
            server.Url(std::string("/watch.html?test&replay=/t/round.ztr&language=") + language)));
        browser.Evaluate("zentaris.start()");
        for (int t : turns) {
            const std::string n = std::to_string(t);
            const int done =
                browser.Evaluate("zentaris.step(" + std::to_string(t + 1) + " - zentaris.turns())")
                    .get<int>();
            ASSERT_EQ(done, t + 1) << browser.Evaluate("zentaris.errors()");
            std::vector<uint8_t> rgba =
                Base64(browser.Evaluate("zentaris.frame()").get<std::string>());
            ASSERT_EQ(rgba.size(), 640u * 480u * 4u);
            Comparison c = Compare(dir / ("shot" + n + ".png"), rgba,
                                   TextBoxes(zt::ReadFile(dir / ("texts" + n))));
            EXPECT_EQ(c.outside, 0) << "turn " << t;
            EXPECT_LE(c.worstInside, TextTolerance)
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
