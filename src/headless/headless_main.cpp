// SPDX-License-Identifier: MIT
// zentaris-headless: the game off-screen, driven by a key script, with state dumps,
// screenshots, text captures and a trace. Same seed and keys give the same run, on the
// off-screen backend (the window's pixels) or, with --null, on the null one (no drawing).
#include "app/main_loop.h"
#include "app/pause_state.h"
#include "app/settings.h"
#include "base/data_paths.h"
#include "base/session_state.h"
#include "headless/key_script.h"
#include "headless/state_dump.h"
#include "online/board.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "records/records_folder.h"
#include "replay/replay_file.h"
#include "replay/replay_playback.h"
#include "replay/replay_sim.h"
#include "replay/replay_state.h"
#include "replay/replay_store.h"
#include "scoring/scoring.h"
#include "verify/verify_command.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A run ends only once the sender has tried the whole outbox (or this long has gone), so a
// test finds the board's answer in place when the runner exits.
constexpr int BoardExitWaitMillis = 10000;

struct Runner {
    unsigned long long frames = ULLONG_MAX;
    std::vector<KeyRange> keys;
    const Replay* watch = nullptr; // --replay: the round to play; the keys are the viewer's
    std::multimap<unsigned int, std::string> shots, dumps, texts;
    FILE* textFile = nullptr;
    bool failed = false; // an output could not be written: the run ends, exit code 2
};

void Usage(const char* message) {
    fprintf(stderr,
            "zentaris-headless: %s (usage: zentaris-headless [--dir DIR] [--seed N] [--frames N] "
            "[--keys FILE] [--realtime] [--null] [--shot N:FILE.png]... [--dump N:FILE.json]... "
            "[--texts N:FILE]... [--trace FILE] [--replay FILE] [--replay-dir DIR] [--board URL] "
            "[--language ja|en]; "
            "or zentaris-headless --verify FILE)\n",
            message);
    exit(2);
}

bool ParseUnsigned(const char* s, unsigned long long max, unsigned long long& out) {
    if (!*s) return false;
    for (const char* p = s; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    errno = 0;
    out = strtoull(s, nullptr, 10);
    return errno == 0 && out <= max;
}

std::string Absolute(const std::string& path, const std::string& cwd) {
    return !path.empty() && path[0] == '/' ? path : cwd + "/" + path;
}

void AddPassFile(std::multimap<unsigned int, std::string>& into, const char* arg,
                 const std::string& cwd, const char* option) {
    const char* colon = strchr(arg, ':');
    unsigned long long pass;
    if (!colon || !ParseUnsigned(std::string(arg, colon).c_str(), UINT_MAX, pass) || !colon[1])
        Usage((std::string(option) + " expects N:FILE").c_str());
    into.emplace((unsigned int)pass, Absolute(colon + 1, cwd));
}

// An output written during the run, checked before it starts so that a path that cannot
// be written stops the runner at once. One that is there must be a regular file: opening a
// FIFO would wait for a reader.
void CheckWritable(const std::string& path, const char* option) {
    struct stat st;
    std::string folder = path.substr(0, path.rfind('/'));
    if (folder.empty()) folder = "/";
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        Usage((std::string(option) + " " + path +
               (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file"))
                  .c_str());
    bool exists = access(path.c_str(), F_OK) == 0;
    if (access(exists ? path.c_str() : folder.c_str(), exists ? W_OK : W_OK | X_OK) != 0)
        Usage(("cannot write " + path + ": " + strerror(errno)).c_str());
}

// A write that failed during the run all the same: said once, and the run ends.
void Failed(Runner& r, const std::string& path) {
    fprintf(stderr, "zentaris-headless: cannot write %s\n", path.c_str());
    r.failed = true;
}

bool IsDir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void StartWatching(void* context) {
    BeginWatching(*static_cast<Runner*>(context)->watch);
}

// A watched round: its directions come from the replay; after the tally a direction leaves
// the end screen as soon as it may, and the run ends back at the title.
bool LeaveEndScreen() {
    const int screen = gSession.screenState;
    return (screen == ScreenDryUp || screen == ScreenNiceGame) && RoundEndMayBeLeft();
}

bool BeforePass(unsigned int pass, void* context) {
    Runner& r = *static_cast<Runner*>(context);
    if (pass >= r.frames || r.failed) return false;
    if (r.watch && !gReplay.watching) return false;
    // With --replay the key script is the viewer's: the pause, the overlay, right to
    // fast-forward; the round itself steers from the replay.
    int bits, keys;
    bool escape;
    KeysForPass(r.keys, pass, bits, escape, keys);
    if (r.watch && LeaveEndScreen() && !gPause.paused) bits |= PadDown; // not into the overlay
    PlatformSetKeys(bits, escape, keys);
    auto t = r.texts.equal_range(pass);
    if (t.first != t.second) {
        r.textFile = fopen(t.first->second.c_str(), "w");
        if (!r.textFile) {
            Failed(r, t.first->second);
            return false;
        }
        PlatformCaptureTexts(r.textFile);
    }
    return true;
}

void AfterPass(unsigned int pass, void* context) {
    Runner& r = *static_cast<Runner*>(context);
    if (r.textFile) {
        PlatformCaptureTexts(nullptr);
        auto t = r.texts.equal_range(pass);
        std::string first = t.first->second;
        bool written = !ferror(r.textFile);
        if (fclose(r.textFile) != 0 || !written) Failed(r, first);
        r.textFile = nullptr;
        // Further --texts files for the same pass get a copy.
        for (auto i = std::next(t.first); i != t.second; ++i) {
            std::ifstream src(first, std::ios::binary);
            std::ofstream dst(i->second, std::ios::binary);
            dst << src.rdbuf();
            dst.close();
            if (!dst) Failed(r, i->second);
        }
    }
    auto s = r.shots.equal_range(pass);
    for (auto i = s.first; i != s.second; ++i)
        if (PlatformSaveFrame(i->second.c_str()) != 0) Failed(r, i->second);
    auto d = r.dumps.equal_range(pass);
    for (auto i = d.first; i != d.second; ++i) {
        FILE* f = fopen(i->second.c_str(), "w");
        if (!f) {
            Failed(r, i->second);
            continue;
        }
        WriteStateJson(f);
        bool written = !ferror(f);
        if (fclose(f) != 0 || !written) Failed(r, i->second);
    }
}

} // namespace

int main(int argc, char** argv) {
    Runner runner;
    PlatformConfig config;
    config.backend = PlatformBackend::Offscreen;
    config.seeded = true;
    config.seed = 1;
    std::string dir, keysFile, traceFile, verifyFile, replayFile, replayDir, board;
    int language = NoLanguage; // Japanese unless the settings or this say otherwise
    char cwdBuf[4096];
    std::string cwd = getcwd(cwdBuf, sizeof cwdBuf) ? cwdBuf : ".";

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage((a + " needs a value").c_str());
            return argv[++i];
        };
        unsigned long long n;
        if (a == "--dir")
            dir = value();
        else if (a == "--seed") {
            if (!ParseUnsigned(value(), UINT32_MAX, n)) Usage("--seed expects a number");
            config.seed = (uint32_t)n;
        } else if (a == "--frames") {
            if (!ParseUnsigned(value(), UINT_MAX, n)) Usage("--frames expects a number");
            runner.frames = n;
        } else if (a == "--keys")
            keysFile = Absolute(value(), cwd);
        else if (a == "--realtime")
            config.realtime = true;
        else if (a == "--null")
            config.backend = PlatformBackend::Null;
        else if (a == "--shot")
            AddPassFile(runner.shots, value(), cwd, "--shot");
        else if (a == "--dump")
            AddPassFile(runner.dumps, value(), cwd, "--dump");
        else if (a == "--texts")
            AddPassFile(runner.texts, value(), cwd, "--texts");
        else if (a == "--trace")
            traceFile = Absolute(value(), cwd);
        else if (a == "--verify")
            verifyFile = Absolute(value(), cwd);
        else if (a == "--replay")
            replayFile = Absolute(value(), cwd);
        else if (a == "--replay-dir")
            replayDir = Absolute(value(), cwd);
        else if (a == "--board") {
            board = value();
            BoardUrl url;
            if (!ParseBoardUrl(board, url))
                Usage("--board expects http://HOST[:PORT][/PATH] or https://...");
        } else if (a == "--language") {
            Language l;
            if (!ParseLanguage(value(), l)) Usage("--language expects ja or en");
            language = l;
        } else
            Usage(("unknown argument " + a).c_str());
    }

    if (config.backend == PlatformBackend::Null && !runner.shots.empty())
        Usage("--shot needs pixels, and --null draws none");
    if (!verifyFile.empty()) {
        if (argc != 3) Usage("--verify takes no other options");
        return VerifyCommand("zentaris-headless", verifyFile, config);
    }
    static Replay watched;
    if (!replayFile.empty()) {
        std::string error;
        if (!ReadReplayFile(replayFile, watched, error)) {
            fprintf(stderr, "zentaris-headless: %s: %s\n", replayFile.c_str(), error.c_str());
            return 2;
        }
        runner.watch = &watched;
    }
    if (!replayDir.empty()) SetReplayFolder(replayDir);
    if (!keysFile.empty()) {
        std::string text, error;
        if (!ReadKeyScriptFile(keysFile, text, error)) Usage(error.c_str());
        if (!ParseKeyScript(text, runner.keys, error))
            Usage(("key script " + keysFile + ", " + error).c_str());
    }
    const struct {
        const std::multimap<unsigned int, std::string>& files;
        const char* option;
    } outputs[] = {{runner.shots, "--shot"}, {runner.dumps, "--dump"}, {runner.texts, "--texts"}};
    for (const auto& output : outputs)
        for (const auto& file : output.files) CheckWritable(file.second, output.option);
    FILE* trace = nullptr;
    if (!traceFile.empty()) {
        CheckWritable(traceFile, "--trace");
        trace = fopen(traceFile.c_str(), "w");
        if (!trace) Usage(("cannot write trace " + traceFile).c_str());
        setvbuf(trace, nullptr, _IOLBF, 0);
    }
    const std::string exeDir = ProgramFolder();
    const std::string exeMedia = (exeDir.empty() ? "." : exeDir) + "/media";
    if (!dir.empty() && chdir(dir.c_str()) != 0) Usage(("cannot enter --dir " + dir).c_str());
    if (!IsDir("media")) config.mediaRoot = exeMedia;
    std::string unreadable;
    if (!CheckReplayIndex(unreadable)) Usage(unreadable.c_str());
    std::string busy;
    if (!TakeRecordsFolder(busy)) return 3;

    PlatformConfigure(config);
    PlatformSetTraceFile(trace);
    ConfigureBoard(board, BoardExitWaitMillis);
    SetStartLanguage(language, LanguageJapanese);
    LoopHooks hooks;
    if (runner.watch) hooks.started = StartWatching;
    hooks.beforePass = BeforePass;
    hooks.afterPass = AfterPass;
    hooks.context = &runner;
    int code = RunGame(&hooks);
    if (trace) {
        bool written = !ferror(trace);
        if (fclose(trace) != 0 || !written) Failed(runner, traceFile);
    }
    return code == 0 && runner.failed ? 2 : code;
}
