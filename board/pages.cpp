// SPDX-License-Identifier: MIT
#include "pages.h"

namespace {

// The game's own colours: the ranking's orange ranks, gold headings, red names and green
// labels on the dark of its screens.
const char* const Style = R"css(
:root { color-scheme: dark; }
body { margin: 0; background: #0b1020; color: #f0f0f0;
  font-family: "IPAGothic", "Noto Sans CJK JP", sans-serif; }
main { max-width: 62rem; margin: 0 auto; padding: 1rem; }
h1 { color: rgb(220,200,20); font-size: 1.6rem; margin: 0.5rem 0; }
h1 small { display: block; color: rgb(50,250,100); font-size: 1rem; }
.wrap { overflow-x: auto; }
table { width: 100%; border-collapse: collapse; }
th { color: rgb(220,200,20); text-align: left; font-weight: normal; font-size: 0.85rem; white-space: nowrap;
  border-bottom: 2px solid rgb(230,120,30); padding: 0.3rem; }
th span { display: block; color: #a0a8c0; font-size: 0.75rem; }
td { padding: 0.35rem 0.3rem; border-bottom: 1px solid #223; vertical-align: top; }
td.rank { color: rgb(230,120,30); font-weight: bold; text-align: right; }
td.name a { color: rgb(230,60,40); font-weight: bold; text-decoration: none; }
td.score { white-space: nowrap; }
td.score small { display: block; color: #a0a8c0; font-family: monospace; }
a { color: rgb(50,250,100); }
nav { margin: 1rem 0; display: flex; gap: 1.5rem; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: 0.3rem 1rem; }
dt { color: rgb(220,200,20); }
@media (max-width: 40rem) {
  .wide { display: none; }
  main { padding: 0.5rem 0.4rem; }
  /* Everything fits a phone's width: the table never scrolls its last column away. */
  td, th { padding: 0.25rem 0.12rem; }
  td { font-size: 0.9rem; }
  td.score { white-space: normal; } /* after 億 and 万 on the narrowest */
  td.score small { font-size: 0.75rem; }
  th { font-size: 0.75rem; }
  th span { white-space: normal; }
}
)css";

// Opens the body and main elements, which Foot closes, so a page is Head, then its content, then
// Foot. The title goes in raw because PageHead escapes it.
std::string Head(const std::string& title) {
    return PageHead(title, "") + "</head><body><main>\n";
}

const char* const Foot = "</main></body></html>\n";

// The submission time as a date a reader takes in: "2026-12-15 09:40 UTC".
std::string Date(const std::string& iso) {
    // The cuts go by position in a time such as "2026-12-15T09:40:07Z": ten characters of date,
    // the T at index 10 skipped, five of time, the seconds dropped. Sixteen is the shortest length
    // that holds both parts. Shorter text comes back unchanged, which also keeps substr from
    // throwing on a start past the end.
    if (iso.size() < 16) return iso;
    return iso.substr(0, 10) + " " + iso.substr(11, 5) + " UTC";
}

// Both texts go in as markup, so they must be literals or already escaped. The cell has no class,
// which is why the columns hidden on a phone are written out by hand in TopPageHtml.
std::string Heading(const char* ja, const char* en) {
    return std::string("<th>") + ja + "<span>" + en + "</span></th>";
}

std::string ReplayLink(const RunRow& run) {
    return "<a href=\"/api/runs/" + std::to_string(run.id) + "/replay\">.ztr</a>";
}

// The watch link and the file's, or the file's alone on a board that serves no web build.
std::string ReplayLinks(const RunRow& run, bool watchable) {
    if (!watchable) return ReplayLink(run);
    return "<a class=\"watch\" href=\"" + WatchPath(run.id) + "\">&#9654; 見る watch</a> " +
           ReplayLink(run);
}

std::string ScoreCell(int64_t stored) {
    // The large form goes through Html like other text. The digits below come straight from an
    // integer and hold nothing to escape.
    return "<td class=\"score\">" + Html(ShownOkuMan(stored)) + "<small>" + ShownDigits(stored) +
           "</small></td>";
}

} // namespace

// Leaves the head element open, so the caller can add to it and must close it. The title is
// escaped here and must arrive raw, while `extra` is inserted as markup exactly as given.
std::string PageHead(const std::string& title, const std::string& extra) {
    return "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           Html(title) + "</title>" + extra + "<style>" + Style + "</style>";
}

std::string WatchPath(int64_t id) {
    return "/runs/" + std::to_string(id) + "/watch";
}

std::string Html(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is right for UTF-8, since the bytes of a multibyte character are all 0x80
    // or above and never match a case. Each value must pass through once only: a second pass would
    // turn "&lt;" into "&amp;lt;".
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string ShownDigits(int64_t stored) {
    return std::to_string(stored) + "0";
}

std::string ShownOkuMan(int64_t stored) {
    // The stored value must stay below a tenth of the int64_t range, or this product overflows.
    // ShownDigits avoids the multiplication by appending a character.
    const int64_t shown = stored * 10;
    // Stored 271005029 is shown as 2710050290: 27 whole 億, then 271005 % 10000 = 1005 万, then 290
    // left over, giving "27億1005万290".
    const int64_t oku = shown / 100000000, man = shown / 10000 % 10000, rest = shown % 10000;
    std::string s;
    // A part that is zero is left out with its unit, so a shown 100000000 is just "1億".
    if (oku > 0) s += std::to_string(oku) + "億";
    if (man > 0) s += std::to_string(man) + "万";
    // The empty check makes a score of zero print "0" instead of nothing.
    if (rest > 0 || s.empty()) s += std::to_string(rest);
    return s;
}

std::string TopPageHtml(const TopPage& top, int64_t page, bool watchable) {
    std::string h = Head("Zentaris 世界ランキング / World ranking");
    h += "<h1>世界ランキング<small>Zentaris world ranking &middot; " + std::to_string(top.total) +
         " runs, verified</small></h1>\n";
    // The headings and the cells in the loop below must keep the same order, and a column marked
    // "wide" must be so in both places. Otherwise the narrow layout hides a heading without its
    // cells and shifts the rest.
    h += "<div class=\"wrap\"><table>\n<thead><tr>" + Heading("順位", "Rank") +
         Heading("名前", "Name") + Heading("スコア", "Score") + Heading("最大コンボ", "Max combo") +
         Heading("最大F.A.", "Max frame avg") +
         "<th class=\"wide\">パラメータ<span>Parameters</span></th>"
         "<th class=\"wide\">日付<span>Date</span></th>" +
         Heading("リプレイ", "Replay") + "</tr></thead>\n<tbody>\n";
    // The name is the submitter's text and is escaped. The other cells are numbers, or markup
    // built by the helpers above.
    for (const RunRow& r : top.runs) {
        h += "<tr><td class=\"rank\">" + std::to_string(r.rank) +
             "</td><td class=\"name\"><a href=\"/runs/" + std::to_string(r.id) + "\">" +
             Html(r.name) + "</a></td>" + ScoreCell(r.score) + "<td>" + std::to_string(r.maxCombo) +
             "</td><td>" + std::to_string(r.maxFrameAverage) + "</td><td class=\"wide\">" +
             std::to_string(r.paramCode) + "</td><td class=\"wide\">" + Html(Date(r.submittedAt)) +
             "</td><td>" + ReplayLinks(r, watchable) + "</td></tr>\n";
    }
    h += "</tbody></table></div>\n";
    // This looks at the runs of this page and not at the total, so a page number past the end
    // shows it too.
    if (top.runs.empty()) h += "<p>まだ記録がありません。 No runs here yet.</p>\n";
    h += "<nav>";
    if (page > 1)
        h += "<a rel=\"prev\" href=\"/?page=" + std::to_string(page - 1) +
             "\">&larr; 前へ Previous</a>";
    // Pages count from 1, so this one ends at run page * RunsPerPage. With 250 runs, page 2 ends
    // at 200 and gets a link, and page 3 does not. With exactly 200, page 2 gets none, so the link
    // never leads to an empty page.
    if (page * RunsPerPage < top.total)
        h +=
            "<a rel=\"next\" href=\"/?page=" + std::to_string(page + 1) + "\">次へ Next &rarr;</a>";
    h += "</nav>\n";
    return h + Foot;
}

std::string RunPageHtml(const RunRow& r, bool watchable) {
    // The name stays raw for the title, since PageHead escapes it. Escaping it here as well would
    // show the entities to the reader.
    std::string h = Head("Zentaris " + r.name + " " + ShownDigits(r.score));
    // Writes `value` as markup, because the replay row passes links. A row that shows text must
    // therefore escape it before the call.
    auto row = [&](const char* ja, const char* en, const std::string& value) {
        h += std::string("<dt>") + ja + " / " + en + "</dt><dd>" + value + "</dd>\n";
    };
    h += "<h1>" + Html(r.name) + "<small>世界ランキング " + std::to_string(r.rank) +
         "位 &middot; World rank " + std::to_string(r.rank) + "</small></h1>\n<dl>\n";
    row("スコア", "Score", Html(ShownOkuMan(r.score)) + " (" + ShownDigits(r.score) + ")");
    row("最大コンボ", "Max combo", std::to_string(r.maxCombo));
    row("最大F.A.", "Max frame average", std::to_string(r.maxFrameAverage));
    row("サンプル数", "Bacteria eaten", std::to_string(r.eaten));
    row("フレーム", "Passes", std::to_string(r.passes));
    row("パラメータ", "Parameters", std::to_string(r.paramCode));
    // Date hands back short input as it came, so its result is escaped and not taken to be digits.
    row("日付", "Date", Html(Date(r.submittedAt)));
    row("リプレイ", "Replay", ReplayLinks(r, watchable));
    h += "</dl>\n<nav><a href=\"/\">&larr; ランキングへ Ranking</a></nav>\n";
    return h + Foot;
}

// `what` is plain text and is escaped here, so a caller can pass a message without preparing it.
std::string NotFoundHtml(const std::string& what) {
    return Head("Zentaris") + "<h1>見つかりません<small>" + Html(what) +
           "</small></h1><nav><a href=\"/\">&larr; ランキングへ Ranking</a></nav>\n" + Foot;
}
