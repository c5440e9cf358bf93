// SPDX-License-Identifier: MIT
// The whole game in the page (play.html): in headless Chromium on the page's virtual clock, a
// key script sent as keyboard events plays as the runner plays it (its state and its frames
// at chosen turns, the record files it writes, kept in the browser's storage byte for byte
// as the runner writes them), the records outlive a reload, a second tab waits for the
// first, game pad 1 is the window's pad, a first visit shows the keys, a hidden page pauses
// and saves, a loaded replay plays and a loaded score file replaces the records, and a
// browser without WebAssembly or Web Audio gets a plain message.
#include "support/canvas_compare.h"
#include "support/play_page.h"
#include "support/replay_maker.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// At the title: down to the last entry, the draw speed, and toggled.
const char* const SpeedToggle = "8 D\n16 D\n24 D\n32 D\n40 R\n";

struct Scenario {
    const char* name;
    unsigned seed;
    std::string keys;
    std::string scoreFile;  // score.zts before the run ("" for none)
    std::vector<int> turns; // state and frame compared after these turns
};

// The record files a runner's folder holds after a run, by the paths the page stores them at.
std::map<std::string, std::string> RecordFiles(const zt::TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const char* name : {"score.zts", "score.zts.damaged", "settings.ini"})
        if (zt::FileExists(dir / name)) files[name] = zt::ReadFile(dir / name);
    for (const char* folder : {"replays", "outbox"})
        if (DIR* d = opendir((dir / folder).c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.')
                    files[std::string(folder) + "/" + e->d_name] =
                        zt::ReadFile(dir / (std::string(folder) + "/" + e->d_name));
            closedir(d);
        }
    return files;
}

class WebPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        // The runner names replays by the local date, the page by UTC's.
        setenv("TZ", "UTC", 1);
    }
    zt::StaticServer server{{{"/", ZENTARIS_WEB_DIR}}};
    zt::Browser browser;
    zt::PlayPage page{browser};

    // Opens the page with the seed, its stored records exactly those given.
    void OpenWith(unsigned seed, const std::map<std::string, std::string>& records,
                  const std::string& more = "") {
        const std::string url = server.Url("/play.html?test&seed=" + std::to_string(seed) + more);
        ASSERT_TRUE(page.Open(url)) << page.Error();
        browser.Evaluate("zentaris.forget()");
        for (const auto& [path, bytes] : records) page.Keep(path, bytes);
        ASSERT_TRUE(page.Open(url)) << page.Error();
    }

    // Plays the scenario in the runner and in the page, side by side: after each chosen turn
    // the page's state is the runner's dump, key for key, and its canvas the runner's frame.
    // The runner's folder is left for more checks.
    void PlayAlongside(const Scenario& s, const zt::TempDir& dir) {
        SCOPED_TRACE(s.name);
        zt::PrepareMedia(dir);
        if (!s.scoreFile.empty()) zt::WriteFile(dir / "score.zts", s.scoreFile);
        const int last = s.turns.back();
        // The page sends its ranked runs to the server that served it; so does the runner.
        std::vector<std::string> args = {"--dir",    dir.path,
                                         "--seed",   std::to_string(s.seed),
                                         "--frames", std::to_string(last + 1),
                                         "--keys",   zt::KeyScript(dir, s.keys),
                                         "--board",  server.Url("")};
        for (int t : s.turns) {
            const std::string n = std::to_string(t);
            args.insert(args.end(), {"--shot", n + ":" + (dir / ("shot" + n + ".png")), "--texts",
                                     n + ":" + (dir / ("texts" + n)), "--dump",
                                     n + ":" + (dir / ("dump" + n + ".json"))});
        }
        ASSERT_EQ(zt::RunHeadless(args, dir / "stderr"), 0) << zt::ReadFile(dir / "stderr");

        std::map<std::string, std::string> before;
        if (!s.scoreFile.empty()) before["score.zts"] = s.scoreFile;
        OpenWith(s.seed, before);
        page.Start();
        const nlohmann::json events = zt::KeyboardEvents(s.keys);
        for (int t : s.turns) {
            const std::string n = std::to_string(t);
            ASSERT_EQ(page.Play(events, t + 1), t + 1) << browser.Evaluate("zentaris.errors()");
            const nlohmann::json web = page.Dump();
            const nlohmann::json native =
                nlohmann::json::parse(zt::ReadFile(dir / ("dump" + n + ".json")));
            for (auto& [key, value] : native.items())
                EXPECT_EQ(web.value(key, nlohmann::json()), value) << "turn " << t << ": " << key;
            EXPECT_EQ(web.size(), native.size()) << "turn " << t;
            const zt::Comparison c = zt::CompareFrame(
                dir / ("shot" + n + ".png"),
                zt::Base64(browser.Evaluate("zentaris.frame()").get<std::string>()),
                zt::TextBoxes(zt::ReadFile(dir / ("texts" + n))));
            EXPECT_EQ(c.outside, 0) << "turn " << t;
            EXPECT_LE(c.worstInside, zt::TextTolerance) << "turn " << t;
        }
        // The runner saves as it ends; the page as it is hidden. It sends its run too (to a
        // server that has no board: kept for later).
        browser.Evaluate("zentaris.hide(true)");
        browser.Evaluate("zentaris.sent()");
    }
};

// A ranked score-attack round from the title through the tally and the name entry, over a
// score file that could not be read (kept aside as in the window); then the records, stored
// by the page, are the runner's files byte for byte, and outlive a reload with a setting
// changed.
TEST_F(WebPlay, ARankedRoundPlaysAsInTheRunnerAndItsRecordsOutliveAReload) {
    ZT_SKIP_WITHOUT_WEB();
    ZT_SKIP_WITHOUT_MEDIA();
    zt::TempDir dir;
    const Scenario ranked = {"ranked round",
                             11,
                             zt::RankedRoundKeys,
                             "1 2 3 edited",
                             {0, 6, 31, 40, 600, 2000, 3200, 4000, 4299, 4330, 4371, 4381, 4389}};
    PlayAlongside(ranked, dir);
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> runner = RecordFiles(dir);
    ASSERT_TRUE(runner.count("score.zts.damaged") && runner.count("replays/ranked.txt"));
    ASSERT_EQ(runner.at("score.zts.damaged"), "1 2 3 edited");
    std::map<std::string, std::string> stored = page.Stored();
    for (const auto& [path, bytes] : runner)
        EXPECT_TRUE(stored.count(path) && stored[path] == bytes) << path;
    EXPECT_EQ(stored.size(), runner.size());
    EXPECT_NE(page.Corner().find("kept for later: the board answered 404"), std::string::npos)
        << page.Corner();

    // F1, the music volume down one step, F1: settings.ini is written at once.
    const nlohmann::json ranking = page.Dump()["ranking"];
    page.Play(zt::KeyboardEvents("4392 H\n4395 L\n4398 H\n"), 4400);
    ASSERT_EQ(page.Dump()["settings"]["musicVolume"], 9);
    ASSERT_TRUE(page.Open(server.Url("/play.html?test&seed=11"))) << page.Error();
    page.Start();
    const nlohmann::json again = page.Dump();
    EXPECT_EQ(again["ranking"], ranking);
    EXPECT_EQ(again["ranking"][0]["name"], nlohmann::json::parse("[66, 65, 68]")); // BAD
    EXPECT_EQ(again["settings"]["musicVolume"], 9);
    stored = page.Stored();
    EXPECT_NE(stored["settings.ini"].find("music_volume = 9"), std::string::npos);
    for (const auto& [path, bytes] : runner) {
        if (path.rfind("replays/", 0) == 0) {
            EXPECT_TRUE(stored[path] == bytes) << path;
        }
    }
    const nlohmann::json listed = browser.Evaluate("zentaris.records()");
    EXPECT_EQ(listed.size(), stored.size());
}

// The story's backgrounds are fetched when a scene first shows them, and its frames are the
// runner's; a score file whose check fails shows the marked table and is kept aside as
// score.zts.damaged when the ranking is left, as the runner writes it.
TEST_F(WebPlay, TheStoryAndADamagedScoreFilePlayAsInTheRunner) {
    ZT_SKIP_WITHOUT_WEB();
    ZT_SKIP_WITHOUT_MEDIA();
    const std::string compare = ZENTARIS_SOURCE_DIR "/scripts/compare/";
    const Scenario scenarios[] = {
        {"story prologue",
         5,
         zt::ReadFile(compare + "story.keys"),
         "",
         {3, 77, 105, 250, 420, 612}},
        {"damaged score file",
         11,
         zt::ReadFile(compare + "damaged-score-file.keys"),
         zt::ReadFile(compare + "damaged.zts"),
         {6, 241, 330, 400}},
    };
    for (const Scenario& s : scenarios) {
        zt::TempDir dir;
        PlayAlongside(s, dir);
        if (HasFatalFailure()) return;
        std::map<std::string, std::string> stored = page.Stored();
        for (const auto& [path, bytes] : RecordFiles(dir))
            EXPECT_TRUE(stored.count(path) && stored[path] == bytes) << s.name << ": " << path;
        EXPECT_EQ(browser.Evaluate("zentaris.errors()").get<std::string>().find("missing"),
                  std::string::npos)
            << s.name;
    }
    EXPECT_EQ(page.Stored()["score.zts.damaged"], zt::ReadFile(compare + "damaged.zts"));
}

// A second tab of the game says it is open elsewhere and starts once the first has closed;
// the first one's records, written at its close, are the second's.
TEST_F(WebPlay, ASecondTabWaitsForTheFirst) {
    ZT_SKIP_WITHOUT_WEB();
    OpenWith(3, {});
    page.Start();
    // The title's last entry: the draw speed, toggled (kept only at a save: here, the close).
    page.Play(zt::KeyboardEvents(SpeedToggle), 50);
    const int speed = page.Dump()["drawSpeed"].get<int>();
    browser.NewTab();
    ASSERT_TRUE(browser.Open(server.Url("/play.html?test&seed=3")));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string said = browser.Evaluate("zentaris.cover()");
    EXPECT_NE(said.find("already open in another tab"), std::string::npos) << said;
    browser.CloseTab(0);
    browser.UseTab(1);
    browser.Evaluate("zentaris.ready()");
    page.Start();
    EXPECT_EQ(page.Dump()["drawSpeed"].get<int>(), speed);
    EXPECT_EQ(browser.Evaluate("zentaris.cover()"), "");
}

// Game pad 1 (the Gamepad API's standard layout) does what the window's pad does: d-pad and
// stick move, A and Start confirm, Back pauses, Y opens the F1 panel.
TEST_F(WebPlay, GamePadOneIsTheWindowsPad) {
    ZT_SKIP_WITHOUT_WEB();
    browser.AddStartScript("window.testPad = { mapping: 'standard', axes: [0, 0, 0, 0],"
                           " buttons: Array.from({ length: 17 }, () => ({ pressed: false })) };"
                           "navigator.getGamepads = () => [null, window.testPad];");
    OpenWith(4, {});
    page.Start();
    struct Case {
        const char* what;
        int button;      // -1: the stick
        double x, y;     // the stick
        const char* key; // the dump's key that shows it
        nlohmann::json expected;
    };
    const Case cases[] = {
        {"d-pad down", 13, 0, 0, "menuCursorY", 285}, // the title's entries, 35 apart
        {"stick down", -1, 0, 0.9, "menuCursorY", 320},
        {"stick up, inside the dead zone", -1, 0, -0.4, "menuCursorY", 320},
        {"d-pad up", 12, 0, 0, "menuCursorY", 285},
        {"Y", 3, 0, 0, "overlay", "help"},
        {"Y again", 3, 0, 0, "overlay", nullptr},
        {"Back", 8, 0, 0, "paused", true},
        {"Back again", 8, 0, 0, "paused", false},
        {"A", 0, 0, 0, "storyStep", 1}, // the story entry chosen: its box opens
    };
    for (const Case& c : cases) {
        const std::string set = "testPad.axes = [" + std::to_string(c.x) + ", " +
                                std::to_string(c.y) +
                                ", 0, 0]; testPad.buttons.forEach((b, i) =>"
                                " b.pressed = i === " +
                                std::to_string(c.button) + ");";
        browser.Evaluate(set + "zentaris.step(1)");
        browser.Evaluate("testPad.axes = [0, 0, 0, 0]; testPad.buttons.forEach((b) => b.pressed ="
                         " false); zentaris.step(12)");
        EXPECT_EQ(page.Dump()[c.key], c.expected) << c.what;
    }
}

// A first visit opens the F1 panel over the title (the keys on one screen); the next does
// not. A hidden page pauses at once and saves what the window saves at shutdown.
TEST_F(WebPlay, AFirstVisitShowsTheKeysAndAHiddenPagePausesAndSaves) {
    ZT_SKIP_WITHOUT_WEB();
    OpenWith(6, {}, "&welcome");
    page.Start(); // start-up: the first turn is yet to come
    browser.Evaluate("zentaris.step(1)");
    EXPECT_EQ(page.Dump()["overlay"], "help");
    page.Play(zt::KeyboardEvents("2 H\n"), 5);
    EXPECT_EQ(page.Dump()["overlay"], nullptr);
    page.Play(zt::KeyboardEvents(SpeedToggle), 50);
    EXPECT_EQ(page.Stored().count("score.zts"), 0u);
    browser.Evaluate("zentaris.hide(true); zentaris.step(1)");
    const nlohmann::json hidden = page.Dump();
    EXPECT_TRUE(hidden["paused"].get<bool>());
    const std::string saved = page.Stored()["score.zts"];
    EXPECT_FALSE(saved.empty());
    browser.Evaluate("zentaris.hide(false); zentaris.step(5)");
    EXPECT_TRUE(page.Dump()["paused"].get<bool>()) << "back, the game stays paused";

    ASSERT_TRUE(page.Open(server.Url("/play.html?test&seed=6&welcome"))) << page.Error();
    page.Start();
    const nlohmann::json next = page.Dump();
    EXPECT_EQ(next["overlay"], nullptr);
    EXPECT_EQ(next["drawSpeed"], hidden["drawSpeed"]);
}

// A replay loaded from disk plays at the title, as one dropped on the window; a score.zts
// loaded from disk replaces the records (the old ones kept beside), and the game starts
// again on it; every record downloads as the file it is.
TEST_F(WebPlay, LoadedFilesPlayAndReplaceAndRecordsDownload) {
    ZT_SKIP_WITHOUT_WEB();
    ZT_SKIP_WITHOUT_MEDIA();
    zt::TempDir dir;
    zt::StartMedia(1, "", PlatformBackend::Null);
    const int levels[5] = {3, 3, 3, 3, 3};
    const std::string replay = zt::ReplayBytes(zt::MakeReplay(7, levels, 0, zt::ChaseNearest));
    OpenWith(8, {});
    page.Start();
    page.Play(zt::KeyboardEvents(SpeedToggle), 50);
    // What the game cannot watch is said in the corner, as the window says it, and plays
    // nothing; a file larger than any replay or score file is not even read.
    std::string damaged = replay;
    damaged[40] ^= 1;
    const struct {
        const char* what;
        std::string load, says;
    } refused[] = {
        {"a damaged replay", "zentaris.load('broken.ztr', '" + zt::EncodeBase64(damaged) + "')",
         "broken.ztr cannot be watched: checksum mismatch: the file is damaged."},
        {"a gibibyte of replay",
         "zentaris.loadFile({ name: 'huge.ztr', size: 2 ** 30, arrayBuffer: () => "
         "{ throw new Error('read whole'); } })",
         "huge.ztr cannot be watched: too large for a replay (more than 65536 bytes)."},
        {"a gibibyte of score file",
         "zentaris.loadFile({ name: 'huge.zts', size: 2 ** 30, arrayBuffer: () => "
         "{ throw new Error('read whole'); } })",
         "huge.zts cannot be loaded: too large for a score file (more than 1048576 bytes)."},
    };
    for (const auto& r : refused) {
        browser.Evaluate(r.load);
        EXPECT_EQ(page.Corner(), r.says) << r.what;
        browser.Evaluate("zentaris.step(3)");
        EXPECT_FALSE(page.Dump()["replay"]["watching"].get<bool>()) << r.what;
    }
    browser.Evaluate("zentaris.load('round.ztr', '" + zt::EncodeBase64(replay) + "')");
    browser.Evaluate("zentaris.step(3)");
    nlohmann::json state = page.Dump();
    EXPECT_TRUE(state["replay"]["watching"].get<bool>());
    EXPECT_EQ(state["screenState"], 3);
    EXPECT_EQ(page.Stored().count("dropped/round.ztr"), 0u) << "a watched file is no record";

    const std::string good = zt::ReadFile(ZENTARIS_SOURCE_DIR "/scripts/compare/good.zts");
    browser.AllowDownloads(dir.path);
    try { // the page reloads itself with the file in place
        browser.Evaluate("zentaris.load('good.zts', '" + zt::EncodeBase64(good) + "')");
    } catch (const std::exception&) {}
    ASSERT_TRUE(page.Open(server.Url("/play.html?test&seed=8"))) << page.Error();
    page.Start();
    std::map<std::string, std::string> stored = page.Stored();
    EXPECT_EQ(stored["score.zts"], good);
    EXPECT_FALSE(stored["score.zts.before-import"].empty()) << "the speed toggled was saved";
    EXPECT_EQ(page.Dump()["drawSpeed"], 1); // good.zts draws fast

    ASSERT_TRUE(browser.Evaluate("zentaris.download('score.zts')").get<bool>());
    for (int i = 0; i < 100 && !zt::FileExists(dir / "score.zts"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(zt::ReadFile(dir / "score.zts"), good);
}

// A browser that keeps no storage for the page, even one where reading `indexedDB` throws,
// plays with the records of this visit and says why; one whose storage is full says so
// when a record cannot be kept.
TEST_F(WebPlay, WithoutStorageTheGamePlaysOnAndSaysWhy) {
    ZT_SKIP_WITHOUT_WEB();
    const std::string url = server.Url("/play.html?test&seed=9");
    {
        zt::Browser denied;
        ASSERT_TRUE(denied.Ready());
        denied.AddStartScript("Object.defineProperty(window, 'indexedDB', { get() { throw new "
                              "DOMException('denied', 'SecurityError'); } });");
        zt::PlayPage without(denied);
        ASSERT_TRUE(without.Open(url)) << without.Error();
        EXPECT_EQ(denied.Evaluate("zentaris.cover()"), "");
        EXPECT_EQ(without.Corner(), "This browser keeps no storage for this page (denied): the "
                                    "records last this visit only.");
        without.Start();
        without.Play(zt::KeyboardEvents(SpeedToggle), 50);
        EXPECT_EQ(without.Dump()["screenState"], 1);
    }
    // A full store fails the transaction with a QuotaExceededError that has no message.
    browser.AddStartScript("const transaction = IDBDatabase.prototype.transaction;"
                           "IDBDatabase.prototype.transaction = function (...args) {"
                           "  const tx = transaction.apply(this, args);"
                           "  if (window.storageFull && args[1] === 'readwrite') {"
                           "    Object.defineProperty(tx, 'error', { value: new DOMException('', "
                           "'QuotaExceededError') });"
                           "    tx.commit = () => {};"
                           "    queueMicrotask(() => tx.abort());"
                           "  }"
                           "  return tx;"
                           "};");
    ASSERT_TRUE(page.Open(url)) << page.Error();
    page.Start();
    page.Play(zt::KeyboardEvents(SpeedToggle), 50);
    browser.Evaluate("window.storageFull = true; zentaris.hide(true); zentaris.step(1)");
    browser.Evaluate("new Promise((resolve) => setTimeout(resolve, 200))");
    EXPECT_EQ(page.Corner(),
              "Records: cannot keep score.zts: this browser's storage for the site is full");
}

// A browser without WebAssembly or without Web Audio gets a plain message, not a blank page.
TEST_F(WebPlay, WithoutWebAssemblyOrWebAudioThePageSaysSo) {
    ZT_SKIP_WITHOUT_WEB();
    const struct {
        const char* remove;
        const char* named;
    } cases[] = {{"delete window.WebAssembly;", "WebAssembly"},
                 {"delete window.AudioContext; delete window.webkitAudioContext;", "Web Audio"}};
    for (const auto& c : cases) {
        zt::Browser fresh;
        ASSERT_TRUE(fresh.Ready());
        fresh.AddStartScript(c.remove);
        ASSERT_TRUE(fresh.Open(server.Url("/play.html")));
        const std::string text = fresh.Evaluate("document.body.innerText");
        EXPECT_NE(text.find(std::string("it lacks ") + c.named), std::string::npos) << text;
        EXPECT_TRUE(fresh.Evaluate("document.getElementById('stage').hidden").get<bool>());
    }
}

} // namespace
