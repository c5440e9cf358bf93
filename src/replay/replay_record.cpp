// SPDX-License-Identifier: MIT
#include "replay/replay_record.h"

#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "records/records_state.h"
#include "replay/replay_sim.h"
#include "replay/replay_state.h"
#include "replay/replay_store.h"
#include "round/round_state.h"
#include "round/steering.h"

#include <cstdio>
#include <cstring>

namespace {

// Takes one round through the phases recording, ended and stored, all kept in gReplay.
// NoteRoundPass opens a take at pass 1, adds hashes on the way and closes it when the amoeba is
// dead. NoteRoundEnd files it once the tally is complete and ties it to its ranking entry; the
// name follows by storing the file again.
void BeginTake() {
    Replay& t = gReplay.take;
    t = Replay{};
    t.seed = gSetup.roundSeed;
    for (int i = 0; i < 5; ++i) t.paramLevel[i] = gSetup.paramLevel[i];
    t.storyStep = gSession.storyStep;
    gReplay.phase = ReplayRecording;
    gReplay.file[0] = 0;
    gReplay.awaitingName = false;
}

void StoreTake() {
    Replay& t = gReplay.take;
    t.results = RoundResults(t.results.passes);
    t.date = NowUnixSeconds();
    const std::string name = NewReplayName(t);
    // Set before the store is tried, so a failure is not repeated; `file` then stays empty, which
    // keeps NoteRoundEnd from ranking it.
    gReplay.phase = ReplayStored;
    if (name.size() >= sizeof gReplay.file || !StoreReplay(t, name)) return;
    snprintf(gReplay.file, sizeof gReplay.file, "%s", name.c_str());
    PruneReplays();
}

void NameTake() {
    Replay& t = gReplay.take;
    t.named = true;
    for (int j = 0; j < 3; ++j) t.name[j] = gRecords.ranking[gRecords.newRank - 1].name[j];
    gReplay.awaitingName = false;
    StoreReplay(t, gReplay.file);
}

} // namespace

void NoteRoundPass() {
    if (gSteering.mode != SteerRecord) return;
    const int done = gSteering.pass; // passes of the round played so far
    if (done == 1) BeginTake();
    if (gReplay.phase != ReplayRecording) return;
    Replay& t = gReplay.take;
    if (done > MaxRoundPasses) { // time over ends every round before this
        gReplay.phase = ReplayIdle;
        return;
    }
    if (done % ReplayHashInterval == 0) t.hashes[t.hashCount++] = HashRound();
    if (gRound.amoebaAlive > 0) return;
    // Added even when the interval hash was just taken: a round of 120 passes holds hashes for 60,
    // 120 and 120 again, the three that ReplayHashCount expects.
    t.hashes[t.hashCount++] = HashRound();
    t.results.passes = done;
    memcpy(t.bits, gSteering.bits, (size_t)done);
    gReplay.phase = ReplayEnded;
}

void NoteRoundEnd() {
    // Every bonus is in once the total shows.
    if (gReplay.phase == ReplayEnded && gRoundView.tallyMillis > TallyDoneMillis) StoreTake();
    if (gReplay.phase != ReplayStored || !gReplay.file[0] ||
        gSession.screenState != ScreenRanking || gRecords.newRank > 10)
        return;
    RankReplay(gRecords.ranking[gRecords.newRank - 1].score, gReplay.file);
    gReplay.awaitingName = true;
}

bool NoteRankingName() {
    // NameTake clears `awaitingName`, so this answers true only once per ranked run.
    if (!gReplay.awaitingName || gRecords.namePos != 4) return false;
    NameTake();
    return true;
}

void FinishReplays() {
    if (gReplay.phase == ReplayEnded) {
        // Must come before StoreTake, which copies the final score that this works out.
        CompleteTally();
        StoreTake();
    }
    if (gReplay.awaitingName) NameTake();
}
