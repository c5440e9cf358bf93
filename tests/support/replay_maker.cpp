// SPDX-License-Identifier: MIT
#include "support/replay_maker.h"

#include "base/session_state.h"
#include "platform/platform.h"
#include "replay/replay_sim.h"
#include "round/play_screen.h"
#include "round/round_state.h"
#include "round/steering.h"
#include "base/setup_state.h"
#include "story/story_script.h"
#include "story/story_state.h"
#include "support/test_support.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace zt {

// Makes replays by playing rounds in this process and writes a set of replay files, intact and
// altered. MakeReplay asks a steer function such as this one for the directions before each pass
// and records them with hashes and results; PairPasses plays a replay again with small changes and
// compares hashes. All of it works on the global round, session and steering state, so rounds must
// run one after another. Both ways of playing switch back to live steering and clear `unseen` at
// the end.
int ChaseNearest(int) {
    // The target starts as the amoeba's own place, so with no bacterium of positive age no
    // direction is held.
    float bestD = 1e30f, tx = gRound.amoebaX, ty = gRound.amoebaY;
    for (const Bacterium& b : gRound.bacteria) {
        if (b.age <= 0) continue;
        float dx = b.x - gRound.amoebaX, dy = b.y - gRound.amoebaY, d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            tx = b.x;
            ty = b.y;
        }
    }
    int bits = 0;
    // A gap of up to 1 on an axis presses nothing: at x 100, a target at 100.5 gives no bit and
    // one at 102 gives right.
    if (tx > gRound.amoebaX + 1) bits |= PadRight;
    if (tx < gRound.amoebaX - 1) bits |= PadLeft;
    if (ty > gRound.amoebaY + 1) bits |= PadDown;
    if (ty < gRound.amoebaY - 1) bits |= PadUp;
    return bits;
}

Replay MakeReplay(uint64_t seed, const int levels[5], int storyStep, Steer steer,
                  const char* name) {
    Replay r;
    r.seed = seed;
    // Levels and story step go into the globals as well as the replay, before the round is laid
    // out, so that the two agree.
    for (int i = 0; i < 5; ++i) r.paramLevel[i] = gSetup.paramLevel[i] = levels[i];
    r.storyStep = gSession.storyStep = storyStep;
    r.named = name != nullptr;
    // Reads exactly three characters, so a name that is given must have at least that many.
    for (int i = 0; name && i < 3; ++i) r.name[i] = (unsigned char)name[i];
    // Fixed rather than taken from the clock, so repeated runs do not differ by date.
    r.date = 1797349525;
    LayOutRound(seed);
    memset(gSteering.bits, 0, sizeof gSteering.bits);
    StartSteering(SteerPlayback);
    gSession.screenState = ScreenPlay;
    gSession.inputWait = 0;
    gRoundView.unseen = true;
    int done = 0;
    while (done < MaxRoundPasses) {
        // The steer sees the round as the previous pass left it, and its bits must be in place
        // before UpdatePlay plays them back.
        gSteering.bits[done] = (uint8_t)steer(done);
        UpdatePlay();
        ++done;
        if (done % ReplayHashInterval == 0) r.hashes[r.hashCount++] = HashRound();
        if (gRound.amoebaAlive == 0) break;
    }
    // The end state is hashed too, even right after a regular hash. With an interval of 100, a
    // round of 250 passes stores hashes after 100, 200 and 250, and one of 200 stores the last
    // state twice.
    r.hashes[r.hashCount++] = HashRound();
    memcpy(r.bits, gSteering.bits, (size_t)done);
    // Comes after the last hash, so the tally is not part of it, and before the results are read.
    CompleteTally();
    gRoundView.unseen = false;
    StartSteering(SteerLive);
    r.results = RoundResults(done);
    return r;
}

std::string ReplayBytes(const Replay& replay) {
    std::vector<uint8_t> bytes = EncodeReplay(replay);
    return std::string(bytes.begin(), bytes.end());
}

namespace {

// The whole round after each pass, and the same with the amoeba's velocity left out.
struct PassHashes {
    std::vector<uint64_t> all, moved;
};

// Plays the replay's round pass by pass, until `stop` says so.
template <class Stop> void PlayPasses(const Replay& replay, Stop stop) {
    gRoundView.unseen = true;
    StartReplayRound(replay);
    for (int pass = 0; pass < replay.results.passes; ++pass) {
        StepRound();
        const uint64_t all = HashRound();
        const float vx = gRound.amoebaVX, vy = gRound.amoebaVY;
        // The velocity is zeroed only for the second hash and restored before the next step, so
        // measuring does not alter the round.
        gRound.amoebaVX = gRound.amoebaVY = 0;
        const uint64_t moved = HashRound();
        gRound.amoebaVX = vx;
        gRound.amoebaVY = vy;
        if (stop(pass, all, moved)) break;
    }
    gRoundView.unseen = false;
    StartSteering(SteerLive);
}

} // namespace

// Plays the unchanged replay once for reference hashes, then, for each candidate pass, a copy from
// the start with `pair` held in that pass alone. Returns at most `count` pass indexes, in
// ascending order.
std::vector<int> PairPasses(const Replay& replay, int pair, PairEffect effect, int count) {
    PassHashes own;
    PlayPasses(replay, [&](int, uint64_t all, uint64_t moved) {
        own.all.push_back(all);
        own.moved.push_back(moved);
        return false;
    });
    std::vector<int> found;
    static Replay copy; // too large for the stack
    // The last pass reads no directions: anything held there changes nothing.
    for (int pass = 0; pass + 1 < replay.results.passes && (int)found.size() < count; ++pass) {
        // With both directions already held, the copy would equal the original.
        if ((replay.bits[pass] & pair) == pair) continue;
        copy = replay;
        copy.bits[pass] |= (uint8_t)pair;
        bool moves = false, speeds = false, seen = false; // seen: where the replay's hashes look
        PlayPasses(copy, [&](int p, uint64_t all, uint64_t moved) {
            const bool differs = all != own.all[(size_t)p];
            speeds = speeds || differs;
            seen = seen || (differs &&
                            ((p + 1) % ReplayHashInterval == 0 || p + 1 == replay.results.passes));
            // Anything beyond the velocity that differs ends the playback at once, as the pass is
            // then ruled out.
            moves = moved != own.moved[(size_t)p];
            return moves || seen;
        });
        // Kept only if nothing but velocity ever differed, and never at a pass whose hash the
        // replay stores. If velocity differs after pass index 40 alone and the interval is 100,
        // the pass counts as SpeedOnly; with no difference at all it fits the other effect.
        if (!moves && !seen && speeds == (effect == PairEffect::SpeedOnly)) found.push_back(pass);
    }
    return found;
}

namespace {

// A score-attack round played by keys, time running out, then B A D typed at the ranking.
const char* const RecordedRoundKeys = "5 R\n30 R\n"
                                      "100-300 L\n300-420 U\n420-430 UR\n500-700 R\n700-900 D\n"
                                      "900-960 DL\n1400-1500 L\n2000-2100 U\n3000-3040 R\n"
                                      "4300 U\n4310 U\n4320 R\n4330 D\n4340 R\n4350 U\n4360 R\n"
                                      "4380 D\n";

std::string RecordWithRunner(const TempDir& dir) {
    const std::string play = dir / "played";
    mkdir(play.c_str(), 0755);
    WriteFile(play + "/score.zts", "1 2 3 edited"); // the round reaches rank 1
    // The last key falls at turn 4380, so 4390 frames leave room for it to be played.
    RunHeadless({"--null", "--dir", play, "--seed", "11", "--frames", "4390", "--keys",
                 KeyScript(dir, RecordedRoundKeys, "round.keys")});
    std::string found;
    if (DIR* d = opendir((play + "/replays").c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".ztr") == 0) found = n;
        }
        closedir(d);
    }
    // An empty result means that no replay file was found.
    return found.empty() ? "" : ReadFile(play + "/replays/" + found);
}

} // namespace

std::vector<ReplayCase> WriteReplayCases(const TempDir& dir) {
    struct Made {
        const char* name;
        int levels[5];
        int match; // index into storyMatches, -1 in score attack
        uint64_t seed;
    };
    // Levels and seeds picked for how the round ends with the chasing steer.
    const Made made[] = {
        {"dried-up", {3, 1, 1, 3, 5}, -1, 1},   {"wiped-out", {1, 5, 5, 1, 5}, -1, 1},
        {"time-over", {5, 5, 5, 1, 1}, -1, 2},  {"story-first-match", {3, 3, 3, 3, 3}, 0, 7},
        {"story-final", {3, 5, 1, 3, 5}, 4, 3},
    };
    std::vector<ReplayCase> cases;
    // The code is 0 for intact replays, 1 for altered contents and 2 for a file cut short.
    auto add = [&](const std::string& name, const std::string& bytes, int code) {
        WriteFile(dir / (name + ".ztr"), bytes);
        cases.push_back({name, dir / (name + ".ztr"), code});
    };
    Replay first;
    for (const Made& m : made) {
        int step = m.match < 0 ? 0 : storyMatches[m.match].handOffStep;
        Replay r = MakeReplay(m.seed, m.levels, step, ChaseNearest);
        // The first replay made is the base for the altered cases below; this has to precede add,
        // which fills `cases`.
        if (cases.empty()) first = r;
        add(m.name, ReplayBytes(r), 0);
    }
    add("recorded-by-keys", RecordWithRunner(dir), 0);
    Replay steered = first; // one direction changed: the hashes no longer hold
    // Flipping the bit changes the direction whether or not left was held. The base round must
    // last past pass index 100 for the change to be played.
    steered.bits[100] ^= PadLeft;
    add("tampered-direction", ReplayBytes(steered), 1);
    Replay claimed = first; // a better score claimed than the round made
    claimed.results.score += 10;
    add("tampered-score", ReplayBytes(claimed), 1);
    std::string cut = ReplayBytes(first);
    add("truncated", cut.substr(0, cut.size() / 2), 2);
    return cases;
}

} // namespace zt
