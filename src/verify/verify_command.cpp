// SPDX-License-Identifier: MIT
#include "verify/verify_command.h"

#include "platform/platform.h"
#include "replay/replay_file.h"
#include "replay/replay_sim.h"

#include <cstdio>
#include <string>

namespace {

// The name as JSON: CP-932 letters, the half-width middle dot as its Unicode character.
std::string NameJson(const Replay& replay) {
    // The bare JSON null, without quotes, tells a replay without a name from an empty name.
    if (!replay.named) return "null";
    std::string s = "\"";
    for (int c : replay.name) s += c == 165 ? "\uff65" : std::string(1, (char)c);
    return s + "\"";
}

std::string JsonText(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') s += '\\';
        // Control characters become spaces, so a line break in the text cannot split the one-line
        // output. The cast keeps bytes from 0x80 up, which are negative where char is signed, from
        // being taken for control characters.
        s += (unsigned char)c < 0x20 ? ' ' : c;
    }
    return s + "\"";
}

} // namespace

int VerifyCommand(const char* program, const std::string& path, PlatformConfig config) {
    // Replaces whatever backend the caller chose, in this function's own copy; it must precede
    // PlatformConfigure. The caller's seed stays.
    config.backend = PlatformBackend::Null; // no window, sound or media: the rules alone
    PlatformConfigure(config);
    InitMedia();
    // Static because a Replay is too large for the stack.
    static Replay replay;
    std::string error;
    if (!ReadReplayFile(path, replay, error)) {
        fprintf(stderr, "%s: %s: %s\n", program, path.c_str(), error.c_str());
        // Stdout still gets its JSON line, so a reader must check ok before expecting the result
        // fields.
        printf("{\"ok\":false,\"error\":%s}\n", JsonText(error).c_str());
        return 2;
    }
    const Verdict v = VerifyReplay(replay);
    const ReplayResults& r = v.results;
    // One of firstBadPass and playId is null: the first when the replay holds, the second when it
    // does not. The temporary strings live until printf returns.
    printf("{\"ok\":%s,\"finalScore\":%u,\"score\":%u,\"maxCombo\":%d,\"maxFrameAverage\":%d,"
           "\"eaten\":%d,\"endReason\":%d,\"passes\":%d,\"paramCode\":%d,\"name\":%s,"
           "\"firstBadPass\":%s,\"storyStep\":%d,\"simulationVersion\":%d,\"playId\":%s}\n",
           v.ok ? "true" : "false", r.finalScore, r.score, r.maxCombo, r.maxFrameAverage,
           r.eatenCount, r.endReason, r.passes, ReplayParamCode(replay), NameJson(replay).c_str(),
           v.ok ? "null" : std::to_string(v.firstBadPass).c_str(), replay.storyStep,
           replay.simulationVersion, v.ok ? ("\"" + v.playId + "\"").c_str() : "null");
    return v.ok ? 0 : 1;
}
