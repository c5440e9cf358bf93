// SPDX-License-Identifier: MIT
// zentaris: the game in a window. Run from its build tree it keeps media/ and score.zts beside
// the program, wherever it is started from. Installed, it reads its media from the data folder
// found relative to the program and keeps everything it writes in the user's data folder, so
// the installed files are never written.
#include "app/main_loop.h"
#include "app/settings.h"
#include "base/data_paths.h"
#include "online/board.h"
#include "platform/platform_control.h"
#include "records/records_folder.h"
#include "replay/replay_file.h"
#include "replay/replay_playback.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct Options {
    bool help = false;
    bool version = false;
    std::string replay; // a replay to watch first
    std::string board;  // the world ranking to send ranked runs to
    std::string language;
};

// Every option of the game. One with a valueName takes the next argument as its value.
struct OptionRule {
    const char* name;
    const char* valueName;
    void (*apply)(Options& options, const char* value);
    const char* help;
};

const OptionRule optionRules[] = {
    {"--help", nullptr, [](Options& o, const char*) { o.help = true; },
     "show this help, and where this copy reads its media and keeps its records"},
    {"--version", nullptr, [](Options& o, const char*) { o.version = true; }, "show the version"},
    {"--replay", "FILE", [](Options& o, const char* file) { o.replay = file; },
     "watch a replay (.ztr) from its round's start to its tally, then go on at the title"},
    {"--board", "URL", [](Options& o, const char* url) { o.board = url; },
     "send ranked score-attack runs to this world ranking (instead of settings.ini's)"},
    {"--language", "ja|en", [](Options& o, const char* code) { o.language = code; },
     "show the game's words in Japanese or English (instead of settings.ini's, or the locale's)"},
};

// The window waits this long at exit for the last runs to reach the board; what is not sent
// by then goes at the next start.
constexpr int BoardExitWaitMillis = 2000;

// Once the records, the replays and the board are settled nothing is left to lose: the
// process ends there instead of unloading the graphics and sound drivers, which took up to a
// second of a busy machine after the window had gone. Full screen keeps the desktop's own
// mode, so no display mode is left to restore.
void EndAtOnce(void*) {
    fflush(nullptr);
    _exit(0);
}

void PrintUsage(FILE* out) {
    fprintf(out, "usage: zentaris");
    for (const OptionRule& rule : optionRules)
        fprintf(out, rule.valueName ? " [%s %s]" : " [%s]", rule.name, rule.valueName);
    fprintf(out, "\n");
}

void PrintHelp(const DataPaths& paths) {
    PrintUsage(stdout);
    printf("\nZentaris, an arcade score-attack game: steer an artificial amoeba through a dish of\n"
           "bacteria with the arrow keys, the numeric keypad or a game pad; Escape quits.\n\n");
    for (const OptionRule& rule : optionRules) {
        std::string name = rule.name;
        if (rule.valueName) name += std::string(" ") + rule.valueName;
        printf("  %-16s %s\n", name.c_str(), rule.help);
    }
    printf("\nThis copy (%s) reads its media from\n  %s\nand keeps its records in\n  %s\n",
           paths.installed ? "installed" : "run from its build tree", paths.media.c_str(),
           paths.records.empty() ? "(nowhere: no home folder)" : paths.records.c_str());
}

// False, with the reason, for an unknown option, a stray argument or a missing value.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const OptionRule* match = nullptr;
        for (const OptionRule& rule : optionRules)
            if (arg == rule.name) match = &rule;
        if (!match) {
            error = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument " + arg;
            return false;
        }
        if (match->valueName && i + 1 >= argc) {
            error = arg + " needs " + match->valueName;
            return false;
        }
        match->apply(options, match->valueName ? argv[++i] : nullptr);
    }
    Language language;
    if (!options.language.empty() && !ParseLanguage(options.language.c_str(), language)) {
        error = "--language expects ja or en, not " + options.language;
        return false;
    }
    BoardUrl url;
    if (!options.board.empty() && !ParseBoardUrl(options.board, url)) {
        error = "--board expects http://HOST[:PORT] or https://HOST[:PORT], not " + options.board;
        return false;
    }
    return true;
}

// Enters the records folder (made on an installed copy's first run) and points the media
// there. False when an installed copy has nowhere to keep its records: running on would
// write them into whatever folder the game was started from.
bool EnterRecordsFolder(const DataPaths& paths, PlatformConfig& config) {
    if (!paths.installed) {
        if (chdir(paths.records.c_str()) != 0)
            perror("zentaris: cannot enter the program's folder");
        return true;
    }
    std::string error;
    if (paths.records.empty()) {
        fprintf(stderr, "zentaris: no home folder to keep the records in\n");
        return false;
    }
    if (!MakeRecordsFolder(paths.records, error)) {
        fprintf(stderr, "zentaris: cannot make the records folder %s\n", error.c_str());
        return false;
    }
    if (chdir(paths.records.c_str()) != 0) {
        perror(("zentaris: cannot enter the records folder " + paths.records).c_str());
        return false;
    }
    config.mediaRoot = paths.media;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        fprintf(stderr, "zentaris: %s\n", error.c_str());
        PrintUsage(stderr);
        return 2;
    }
    if (options.version) {
        printf("zentaris %s\n", ZENTARIS_VERSION);
        return 0;
    }
    std::string exeDir = ProgramFolder();
    DataPaths paths = FindDataPaths(exeDir.empty() ? "." : exeDir, ZENTARIS_DATA_FROM_BIN,
                                    getenv("XDG_DATA_HOME"), getenv("HOME"));
    if (options.help) {
        PrintHelp(paths);
        return 0;
    }
    if (!options.replay.empty()) {
        // Read now, from where the game was started: a bad file is reported before any
        // window opens.
        if (options.replay[0] != '/') {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd)) options.replay = std::string(cwd) + "/" + options.replay;
        }
        static Replay replay;
        if (!ReadReplayFile(options.replay, replay, error)) {
            fprintf(stderr, "zentaris: cannot watch %s: %s\n", options.replay.c_str(),
                    error.c_str());
            return 2;
        }
        QueueReplayFile(options.replay);
    }
    PlatformConfig config;
    if (!EnterRecordsFolder(paths, config)) return 1;
    std::string busy;
    if (!TakeRecordsFolder(busy)) {
        PlatformShowMessage(busy.c_str());
        return 3;
    }
    PlatformConfigure(config);
    ConfigureBoard(options.board, BoardExitWaitMillis);
    Language chosen = LanguageJapanese;
    SetStartLanguage(ParseLanguage(options.language.c_str(), chosen) ? chosen : NoLanguage,
                     LanguageFromLocale(getenv("LC_ALL"), getenv("LC_MESSAGES"), getenv("LANG")));
    LoopHooks hooks;
    hooks.settled = EndAtOnce;
    return RunGame(&hooks);
}
