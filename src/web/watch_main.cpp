// SPDX-License-Identifier: MIT
// The watch module: the game playing a replay in the page exactly as `zentaris --replay FILE`
// plays it, from the round's first pass through the end screen and the tally, until a
// direction after the tally leaves it for the title (or the page closes). The page puts the
// replay at /replay.ztr and calls zt_watch; the module's waits hand control back to the page
// (asyncify), which resumes it from its frame callback.
#include "app/main_loop.h"
#include "app/settings.h"
#include "base/language.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "replay/replay_file.h"
#include "replay/replay_playback.h"
#include "replay/replay_state.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#define ZT_EXPORT(name) extern "C" __attribute__((export_name(#name)))

extern "C" __attribute__((import_module("zentaris"), import_name("turn_done"))) void
zt_turn_done(unsigned turn);

namespace {

Replay watched;
bool begun = false;

void StartWatching(void*) {
    BeginWatching(watched);
    begun = true;
}

bool BeforeTurn(unsigned, void*) {
    return !begun || gReplay.watching; // back at the title: the watch is over
}

void AfterTurn(unsigned turn, void*) {
    zt_turn_done(turn);
}

} // namespace

// 0 after the watch, 2 when the replay cannot be read (one line on stderr says why), -1 when
// the page cannot show the game.
ZT_EXPORT(zt_watch) int Watch() {
    std::string error;
    if (!ReadReplayFile("/replay.ztr", watched, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    PlatformConfig config;
    config.backend = PlatformBackend::Window;
    config.seeded = true; // as the runner, so that its screenshots are this page's frames
    config.seed = 1;
    PlatformConfigure(config);
    // The page's ?language= wins over settings.ini's, as --language does; without either the
    // browser's language counts as the locale.
    Language chosen = LanguageJapanese;
    const char* asked = getenv("ZENTARIS_LANGUAGE");
    SetStartLanguage(asked && ParseLanguage(asked, chosen) ? chosen : NoLanguage,
                     LanguageFromLocale(nullptr, nullptr, getenv("LANG")));
    LoopHooks hooks;
    hooks.started = StartWatching;
    hooks.beforePass = BeforeTurn;
    hooks.afterPass = AfterTurn;
    begun = false;
    return RunGame(&hooks);
}

// 0 when the game can play /replay.ztr, 2 when it cannot (one line on stderr says why), so
// the page refuses it before the viewer starts it.
ZT_EXPORT(zt_check) int Check() {
    std::string error;
    if (ReadReplayFile("/replay.ztr", watched, error)) return 0;
    fprintf(stderr, "%s\n", error.c_str());
    return 2;
}
