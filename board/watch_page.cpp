// SPDX-License-Identifier: MIT
#include "pages.h"
#include "web_build.h"

namespace {

// The game's picture fills what the run's heading and the bar below leave of the window.
const char* const WatchStyle = R"css(
html, body { height: 100%; }
body.watch { display: flex; flex-direction: column; background: #000; }
body.watch header { display: flex; flex-wrap: wrap; align-items: baseline; gap: 0 1.5rem;
  padding: 0.3rem 1rem; background: #0b1020; }
body.watch h1 { font-size: 1.3rem; }
body.watch h1 small { display: inline; margin-left: 1rem; }
body.watch nav { margin: 0; }
#stage { position: relative; flex: 1; min-height: 240px; }
canvas { position: absolute; background: #000; }
canvas.crisp { image-rendering: pixelated; }
#cover { position: absolute; inset: 0; display: flex; align-items: center; justify-content: center;
  text-align: center; padding: 1rem; background: rgba(0, 0, 0, .6); cursor: pointer; font-size: 1.2rem; }
#cover[hidden], #bar [hidden] { display: none; }
#bar { display: flex; flex-wrap: wrap; gap: 0.3rem 1.5rem; align-items: center; padding: 0.3rem 1rem;
  background: #111; font-size: 0.9rem; }
#bar button { font: inherit; }
)css";

} // namespace

// Builds the whole page as one string. The page holds no inline script: the module named at the
// end is the only code it loads, and the body's data-replay attribute says which replay belongs to
// it.
std::string WatchPageHtml(const RunRow& r, const std::string& scriptUrl) {
    const std::string id = std::to_string(r.id);
    // Both paths start with a slash because the base element set below would send relative ones
    // under WebPrefix. Run 42 gives /runs/42 and /api/runs/42/replay.
    const std::string runPage = "/runs/" + id, replay = "/api/runs/" + id + "/replay";
    const std::string score = Html(ShownOkuMan(r.score)) + " (" + ShownDigits(r.score) + ")";
    std::string h = PageHead("Zentaris " + r.name + " " + ShownDigits(r.score) + " 観戦 / watch",
                             std::string("<base href=\"") + WebPrefix + "\">");
    // The head is closed here, so the style must be added before anything of the body.
    h += "<style>" + std::string(WatchStyle) + "</style></head>\n";
    h += "<body class=\"watch\" data-replay=\"" + Html(replay) + "\">\n<header><h1>" +
         Html(r.name) + "<small>" + score + " &middot; 世界ランキング " + std::to_string(r.rank) +
         "位 &middot; World rank " + std::to_string(r.rank) +
         "</small></h1>\n<nav><a href=\"/\">&larr; ランキングへ Ranking</a><a href=\"" + runPage +
         "\">この記録 This run</a></nav></header>\n";
    // The cover lies over the canvas, and its text is inside noscript, so it shows only where
    // scripting is off. 640 by 480 is the canvas's drawing size, apart from its size on screen.
    h += "<div id=\"stage\"><canvas id=\"screen\" width=\"640\" height=\"480\"></canvas>\n"
         "<div id=\"cover\"><noscript><p>この記録の再生には JavaScript が必要です。<br>"
         "Watching a run plays it in this page with JavaScript, which is off.</p><p>"
         "<a href=\"/\">ランキング Ranking</a> &middot; <a href=\"" +
         runPage + "\">この記録 This run</a> &middot; <a href=\"" + Html(replay) +
         "\">.ztr</a> (zentaris --replay FILE)</p></noscript></div></div>\n";
    // The button and the link back start hidden; the style's #bar [hidden] rule keeps them out of
    // the bar while they have that attribute.
    h += "<div id=\"bar\"><span>&rarr; 早送り ×4 &middot; P 一時停止 &middot; F1 設定 / "
         "&rarr; held: ×4 &middot; P: pause &middot; F1: controls</span>"
         "<button id=\"again\" hidden>もう一度 Watch again</button>"
         "<a id=\"back\" href=\"/\" hidden>ランキングへ戻る Back to the ranking</a></div>\n";
    // A module script is deferred, so the elements above exist by the time it runs.
    h += "<script type=\"module\" src=\"" + Html(scriptUrl) + "\"></script>\n</body></html>\n";
    return h;
}
