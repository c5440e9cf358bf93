// SPDX-License-Identifier: MIT
// GET /play: the whole game in the page, from the web build (scripts/build-web) beside the
// server, so that the page's ranked runs go to this board's /api/runs.
#pragma once

#include <httplib.h>

#include <string>

// Serves /play and the build's files under /play/ when `webFolder` holds a web build with
// play.html; false (and nothing installed) when it does not, with the reason in `why`.
bool InstallPlayRoute(httplib::Server& server, const std::string& webFolder, std::string& why);
