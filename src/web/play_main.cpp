// SPDX-License-Identifier: MIT
// The play module: the whole game in the page, as the window plays it. The page keeps the
// records in the module's files (web/play.js stores them in the browser), gives the board
// that served it as ZENTARIS_BOARD and, for tests, a seed as ZENTARIS_SEED, and calls zt_play;
// the module's waits hand control back to the page (asyncify), which resumes it from its
// frame callback.
#include "app/main_loop.h"
#include "app/settings.h"
#include "base/language.h"
#include "online/board.h"
#include "platform/platform_control.h"
#include "records/records.h"
#include "replay/replay_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#define ZT_EXPORT(name) extern "C" __attribute__((export_name(#name)))

extern "C" __attribute__((import_module("zentaris"), import_name("turn_done"))) void
zt_turn_done(unsigned turn);

namespace {

void AfterTurn(unsigned turn, void*) {
    zt_turn_done(turn);
}

// Between the reading of the records and the game's end: only then are the records the
// player's, and not the empty tables of a game not yet started.
bool inSession = false;

void Started(void*) {
    inSession = true;
}

} // namespace

// The game until Escape or the page's closing: 0, or -1 when the page cannot show it.
ZT_EXPORT(zt_play) int Play() {
    PlatformConfig config;
    config.backend = PlatformBackend::Window;
    if (const char* seed = getenv("ZENTARIS_SEED")) {
        config.seeded = true;
        config.seed = (uint32_t)strtoul(seed, nullptr, 10);
    }
    PlatformConfigure(config);
    // ?language= wins over settings.ini's, as --language does; without either the browser's
    // language counts as the locale.
    Language chosen = LanguageJapanese;
    const char* asked = getenv("ZENTARIS_LANGUAGE");
    SetStartLanguage(asked && ParseLanguage(asked, chosen) ? chosen : NoLanguage,
                     LanguageFromLocale(nullptr, nullptr, getenv("LANG")));
    const char* board = getenv("ZENTARIS_BOARD");
    ConfigureBoard(board ? board : "", 0);
    LoopHooks hooks;
    hooks.started = Started;
    hooks.afterPass = AfterTurn;
    const int code = RunGame(&hooks);
    inSession = false;
    return code;
}

// The page is being hidden: what the window saves at shutdown, saved now, since a hidden page
// may be closed without another word.
ZT_EXPORT(zt_save_records) void SaveRecords() {
    if (inSession) SaveRecordsIfChanged();
}

// Why the game cannot watch the replay the page put at /check.ztr ("" when it can): a file
// dropped on the page is asked about before it is handed over, and the page says why, as the
// window says it on stderr when a dropped file will not play.
ZT_EXPORT(zt_replay_problem) const char* ReplayProblem() {
    static Replay replay; // too large for the stack
    static std::string error;
    error.clear();
    ReadReplayFile("/check.ztr", replay, error);
    return error.c_str();
}
