// SPDX-License-Identifier: MIT
// zentaris-web-bench: the web build in headless Chromium on loopback. A 4000-pass round
// (every level of the chase steer, time running out) watched in the page:
// - stepped on the virtual clock as fast as the page can: turns a second, and the time a
//   turn takes, the game's pass and the present to the canvas;
// - on the page's own clock as a viewer sees it: frames shown a second, frames late by a
//   tick or more, the time from the page's load to its first frame, and the bytes fetched;
// - the sizes of the module and of what a first watch loads, plain and gzip-compressed.
// - on a loopback board (with the server built): the time from loading /runs/ID/watch, after
//   the ranking's page, to its first frame, what a first watch transfers (as the board
//   compresses it) and the module's share, and what watching it again transfers with the
//   browser's cache.
// The whole game (play.html) the same way: a score-attack round entered from the title with
// keyboard events and stepped, then a first visit on the page's own clock: the time from the
// page's load to the title, and what a first visit fetches.
// It leaves build/web-bench-page.png and build/web-bench-play.png, the pages as shown.
#ifdef ZENTARIS_WEB_BENCH_BOARD
#include "support/board_rig.h"
#endif
#include "support/browser.h"
#include "support/play_page.h"
#include "support/replay_maker.h"
#include "support/test_support.h"

#include <cstdio>
#include <string>
#include <thread>

namespace {

long Gzipped(const std::string& path) {
    std::string cmd = "gzip -9 -c '" + path + "' | wc -c";
    FILE* p = popen(cmd.c_str(), "r");
    long n = -1;
    if (p && fscanf(p, "%ld", &n) != 1) n = -1;
    if (p) pclose(p);
    return n;
}

long Bytes(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return -1;
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fclose(f);
    return n;
}

#ifdef ZENTARIS_WEB_BENCH_BOARD
// The watch page of a run on a board of its own, as a first-time viewer loads it.
void BoardWatch(const std::string& replay) {
    zt::PgCluster cluster;
    if (!cluster.Running()) {
        printf("board: no PostgreSQL cluster (%s)\n", zt::PostgresMissing().c_str());
        return;
    }
    zt::TempDir logs;
    zt::BoardProcess board = zt::StartBoard(cluster.Conninfo(cluster.NewDatabase()), logs);
    const zt::Reply posted = zt::PostReplay(board.port, replay);
    if (posted.status != 201) {
        printf("board: the run was refused: %s\n", posted.body.c_str());
        zt::StopBoard(board);
        return;
    }
    const std::string site = "http://127.0.0.1:" + std::to_string(board.port);
    const std::string page =
        site + "/runs/" + std::to_string(posted.json()["id"].Int()) + "/watch?autostart";
    // Bytes on the wire (headers too) of the page and everything it fetched, and those of
    // them fetched before the first frame; bodies as sent; the module's compressed body; the
    // first frame's time from the navigation.
    const std::string measure =
        "(() => { const all = [...performance.getEntriesByType('navigation'),"
        " ...performance.getEntriesByType('resource')];"
        " const first = zentaris.timing().firstFrameMs;"
        " const sum = (f, until = Infinity) => all.filter((e) => e.responseEnd <= until)"
        " .reduce((n, e) => n + f(e), 0);"
        " const wasm = all.find((e) => /zentaris-watch\\.[0-9a-f]+\\.wasm$/.test(e.name));"
        " return { wire: sum((e) => e.transferSize), body: sum((e) => e.encodedBodySize),"
        " decoded: sum((e) => e.decodedBodySize), files: all.length,"
        " byFirst: sum((e) => e.transferSize, first), wasm: wasm ? wasm.encodedBodySize : -1,"
        " first, media: zentaris.timing().mediaMs, module: zentaris.timing().moduleMs,"
        " fetched: Math.max(...all.filter((e) => e.responseEnd <= first && !/\\.ogg$/.test(e.name))"
        " .map((e) => e.responseEnd)) }; })()";
    // The viewer comes from the ranking, so the browser is started and its cache empty.
    zt::Browser browser;
    if (!browser.Ready() || !browser.Load(site + "/") || !browser.Open(page)) {
        printf("board: the watch page did not open\n");
        zt::StopBoard(board);
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const nlohmann::json first = browser.Evaluate(measure);
    browser.Screenshot("web-bench-board-page.png");
    browser.Open(page);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const nlohmann::json again = browser.Evaluate(measure);
    zt::StopBoard(board);
    printf("board /runs/ID/watch from the ranking: load to first frame %.0f ms (again, cached: "
           "%.0f ms)\n",
           first["first"].get<double>(), again["first"].get<double>());
    printf("board: of that first load, the last file but the tunes came at %.0f ms, "
           "the media were decoded at %.0f ms, the module made at %.0f ms; then the game's "
           "start\n",
           first["fetched"].get<double>(), first["media"].get<double>(),
           first["module"].get<double>());
    printf("board: a first watch transfers %.2f MB before its first frame, %.2f MB in its first "
           "10 s (%.2f MB of bodies, %.2f MB decoded, %d files); the module %.0f KB; watching "
           "again transfers %.0f KB\n",
           first["byFirst"].get<double>() / 1e6, first["wire"].get<double>() / 1e6,
           first["body"].get<double>() / 1e6, first["decoded"].get<double>() / 1e6,
           first["files"].get<int>(), first["wasm"].get<double>() / 1e3,
           again["wire"].get<double>() / 1e3);
}
#endif

// The whole game's page: a round stepped as fast as the page can, then a first visit.
bool PlayFigures(const std::string& web) {
    zt::StaticServer server({{"/", web}});
    {
        zt::Browser browser;
        zt::PlayPage page(browser);
        if (!browser.Ready() || !page.Open(server.Url("/play.html?test&seed=2"))) return false;
        page.Start();
        // Score attack with the levels as they are, then the amoeba sweeping the dish.
        const std::string keys = "5 R\n30 R\n100-399 L\n400-699 U\n700-999 R\n1000-1299 D\n"
                                 "1300-1599 L\n1600-1899 U\n1900-2199 R\n";
        const nlohmann::json events = zt::KeyboardEvents(keys);
        page.Play(events, 100);
        const int turns = 2000;
        nlohmann::json fast = browser.Evaluate(
            "(async () => { const t0 = performance.now(), before = zentaris.timing();"
            " const s0 = before.stepMs, p0 = before.presentMs;"
            " await zentaris.play(" +
            events.dump() + ", " + std::to_string(100 + turns) +
            "); const t = zentaris.timing();"
            " return { ms: performance.now() - t0, step: t.stepMs - s0, present: t.presentMs - p0,"
            " state: zentaris.dump().screenState }; })()");
        const double ms = fast["ms"], stepMs = fast["step"], presentMs = fast["present"];
        printf("play.html, a score-attack round stepped on the virtual clock (screen %d at the "
               "end): %d turns in %.0f ms: %.0f turns/s, %.3f ms a turn (the pass %.3f ms, the "
               "present %.3f ms)\n",
               fast["state"].get<int>(), turns, ms, turns / (ms / 1000), stepMs / turns,
               (stepMs - presentMs) / turns, presentMs / turns);
    }
    // A first visit: a fresh profile, nothing cached, the keys shown over the title. The
    // browser has opened a page before (the manifest), so its own start is not counted.
    zt::Browser browser;
    if (!browser.Ready()) return false;
    browser.Open(server.Url("/manifest.json"), 5000);
    if (!browser.Open(server.Url("/play.html"))) return false;
    std::this_thread::sleep_for(std::chrono::seconds(8));
    nlohmann::json seen = browser.Evaluate(
        "zentaris.ready().then(() => ({ timing: zentaris.timing(), fetched: zentaris.fetched(),"
        " overlay: zentaris.dump().overlay, now: performance.now() }))");
    browser.Screenshot("web-bench-play.png");
    const nlohmann::json& timing = seen["timing"];
    const double first =
        timing["firstFrameMs"].is_number() ? timing["firstFrameMs"].get<double>() : -1.0;
    const double shown = (seen["now"].get<double>() - first) / 1000;
    printf("play.html, a first visit: page load to the title %.0f ms (the F1 panel: %s), then "
           "%.1f frames shown a second (%d late by a tick or more); fetched by 8 s after the "
           "load: %.2f MB\n",
           first, seen["overlay"].dump().c_str(), timing["presents"].get<double>() / shown,
           timing["late"].get<int>(), seen["fetched"].get<double>() / 1e6);
    return true;
}

} // namespace

int main() {
    const std::string web = ZENTARIS_WEB_DIR;
    if (!zt::FileExists(web + "/manifest.json") || !zt::HaveChromium()) {
        fprintf(stderr, "zentaris-web-bench: needs the web build (%s) and chromium\n", web.c_str());
        return 1;
    }
    zt::TempDir dir;
    zt::StartMedia(1, "", PlatformBackend::Null);
    const int levels[5] = {5, 5, 5, 1, 1};
    const Replay replay = zt::MakeReplay(2, levels, 0, zt::ChaseNearest);
    zt::WriteFile(dir / "round.ztr", zt::ReplayBytes(replay));
    zt::StaticServer server({{"/", web}, {"/t", dir.path}});
    zt::Browser browser;
    if (!browser.Ready()) return 1;

    // As fast as the page can: 2000 turns of the round on the virtual clock.
    if (!browser.Open(server.Url("/watch.html?test&replay=/t/round.ztr"))) return 1;
    browser.Evaluate("zentaris.start()");
    const int turns = 2000;
    nlohmann::json fast =
        browser.Evaluate("(async () => { const t0 = performance.now(), before = zentaris.timing();"
                         " const s0 = before.stepMs, p0 = before.presentMs;"
                         " await zentaris.step(" +
                         std::to_string(turns) +
                         ");"
                         " const t = zentaris.timing();"
                         " return { ms: performance.now() - t0, step: t.stepMs - s0, present: "
                         "t.presentMs - p0 }; })()");
    const double ms = fast["ms"], stepMs = fast["step"], presentMs = fast["present"];

    // As a viewer sees it: 10 s on the page's clock, from the page's load.
    if (!browser.Open(server.Url("/watch.html?autostart&replay=/t/round.ztr"))) return 1;
    std::this_thread::sleep_for(std::chrono::seconds(10));
    nlohmann::json real = browser.Evaluate(
        "new Promise((done) => { let frames = 0; const t0 = performance.now();"
        " const tick = () => { frames += 1; if (performance.now() - t0 < 1000)"
        " requestAnimationFrame(tick); else done({ raf: frames, timing: zentaris.timing(),"
        " turns: zentaris.turns(), fetched: zentaris.fetched(), now: performance.now() }); };"
        " requestAnimationFrame(tick); })");
    browser.Screenshot("web-bench-page.png");
    const nlohmann::json& timing = real["timing"];
    const double first =
        timing["firstFrameMs"].is_number() ? timing["firstFrameMs"].get<double>() : -1;
    const double shownSeconds = (real["now"].get<double>() - first) / 1000;

    printf("machine: %s\n", zt::ReadFile("/proc/loadavg").substr(0, 14).c_str());
    printf("stepped on the virtual clock: %d turns in %.0f ms: %.0f turns/s, %.3f ms a turn "
           "(the pass %.3f ms, the present %.3f ms)\n",
           turns, ms, turns / (ms / 1000), stepMs / turns, (stepMs - presentMs) / turns,
           presentMs / turns);
    printf("on the page's clock: %.1f frames shown a second over %.1f s (%d late by a tick or "
           "more), %d animation frames a second; a turn of the normal draw speed is two ticks\n",
           timing["presents"].get<double>() / shownSeconds, shownSeconds, timing["late"].get<int>(),
           real["raf"].get<int>());
    printf("page load to first frame: %.0f ms; fetched by then and in the 10 s after: %.2f MB\n",
           first, real["fetched"].get<double>() / 1e6);
    nlohmann::json manifest = nlohmann::json::parse(zt::ReadFile(web + "/manifest.json"));
    const std::string wasm =
        web + "/" + manifest["files"]["zentaris-watch.wasm"].get<std::string>();
    printf("zentaris-watch.wasm: %ld bytes, %ld gzip-compressed\n", Bytes(wasm), Gzipped(wasm));
    long all = 0, allGz = 0;
    for (auto& [logical, hashed] : manifest["files"].items()) {
        if (logical.rfind("media/story-", 0) == 0 || logical.rfind("music/", 0) == 0 ||
            logical == "zentaris-verify.wasm" || logical == "verify.js" ||
            logical == "zentaris-play.wasm" || logical == "play.js" || logical == "records.js")
            continue;
        all += Bytes(web + "/" + hashed.get<std::string>());
        allGz += Gzipped(web + "/" + hashed.get<std::string>());
    }
    long tunes = 0;
    for (auto& [name, tune] : manifest["music"].items())
        tunes = std::max(
            tunes, Bytes(web + "/" +
                         manifest["files"][tune["file"].get<std::string>()].get<std::string>()));
    printf("a first watch loads %.2f MB (%.2f MB gzip-compressed) before its first frame, and "
           "two tunes of at most %.2f MB each\n",
           all / 1e6, allGz / 1e6, tunes / 1e6);
#ifdef ZENTARIS_WEB_BENCH_BOARD
    BoardWatch(zt::ReplayBytes(replay));
#endif
    return PlayFigures(web) ? 0 : 1;
}
