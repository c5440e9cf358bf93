// SPDX-License-Identifier: MIT
// The board's web pages: the top list a hundred at a time and one run's page, plain HTML and
// CSS without script; and the page that watches a run. Every value written through Html().
#pragma once

#include "store.h"

#include <string>

// Text made safe for HTML content and attribute values.
std::string Html(const std::string& text);

// A stored score (tens of points) as the game shows it: its digits with the "0"
// appended, as the ranking prints it.
std::string ShownDigits(int64_t stored);
// The same in 億 and 万, as the game's texts count large scores: "27億1005万290".
std::string ShownOkuMan(int64_t stored);

constexpr int RunsPerPage = 100;

// The start of a page in the board's look, up to its style: `extra` goes into its head.
std::string PageHead(const std::string& title, const std::string& extra);
// Where a run is watched.
std::string WatchPath(int64_t id);

// `watchable`: the board serves the web build, so every run gets a link to watch it.
std::string TopPageHtml(const TopPage& top, int64_t page, bool watchable);
std::string RunPageHtml(const RunRow& run, bool watchable);
std::string NotFoundHtml(const std::string& what);
// The page that plays a run in the browser: its name, score and rank as the ranking shows
// them, the game's canvas, and the watch page's script at `scriptUrl`; without JavaScript it
// says why nothing plays and links to the ranking and the replay file.
std::string WatchPageHtml(const RunRow& run, const std::string& scriptUrl);
