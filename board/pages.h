// The board's web pages: the top list a hundred at a time and one run's page. Plain HTML
// and CSS, no script; every value written through Html().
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

std::string TopPageHtml(const TopPage& top, int64_t page);
std::string RunPageHtml(const RunRow& run);
std::string NotFoundHtml(const std::string& what);
