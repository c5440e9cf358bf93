// SPDX-License-Identifier: MIT
#include "replay/replay_playback.h"

#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "replay/replay_sim.h"
#include "replay/replay_state.h"
#include "round/steering.h"
#include "setup/setup_screen.h"
#include "story/story_state.h"

#include <cstdio>

// Lends the game's live setup, story and story step to a recorded round and gives them back
// afterwards. BeginWatching saves the player's values in gReplay before StartReplayRound
// overwrites the levels and the step, and EndWatching restores them; the two must alternate, or a
// replay's values would be saved as the player's. A queued path waits until StartQueuedReplay
// finds the title screen showing and no replay running.
void BeginWatching(const Replay& replay) {
    gReplay.playerSetup = gSetup;
    gReplay.playerStory = gStory;
    gReplay.playerStoryStep = gSession.storyStep;
    gReplay.watching = true;
    gReplay.watched = replay;
    SetWindowTitle("Zentaris - REPLAY");
    StartReplayRound(replay);
    HandOver(ScreenPlay);
    gSession.inputWait = 0;
    StopMusicFile();
    PlayNextRoundTune();
}

bool WatchReplayFile(const std::string& path) {
    static Replay replay; // too large for the stack of a nested call
    std::string error;
    // Reading comes first, so a bad file leaves the session and the player's saved values
    // untouched.
    if (!ReadReplayFile(path, replay, error)) {
        fprintf(stderr, "zentaris: cannot watch %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    BeginWatching(replay);
    return true;
}

void EndWatching() {
    gReplay.watching = false;
    SetWindowTitle("Zentaris");
    gSetup = gReplay.playerSetup;
    gStory = gReplay.playerStory;
    gSession.storyStep = gReplay.playerStoryStep;
    StartSteering(SteerLive);
    PlayMusicFile("media\\tamsp12.mid", PlayLoop);
    HandOverWithFreshRound(ScreenTitle);
    gSession.inputWait = 10;
}

void QueueReplayFile(const std::string& path) {
    // A later path replaces one that is still waiting.
    gReplay.queued = path;
}

void StartQueuedReplay() {
    if (gReplay.queued.empty() || gSession.screenState != ScreenTitle || gReplay.watching) return;
    std::string path = gReplay.queued;
    // Cleared before the file is read, so an unreadable one is reported once and not tried again
    // on the next call.
    gReplay.queued.clear();
    WatchReplayFile(path);
}

int WatchPassesPerFrame() {
    const bool live = gSession.screenState == ScreenPlay;
    // The whole condition chooses between 4 and 1; off the play screen right has no effect.
    return gReplay.watching && live && (ReadPadState(PadKeyboardAndPad1) & PadRight) ? 4 : 1;
}

void DrawReplayMark() {
    if (!gReplay.watching) return;
    const Replay& r = gReplay.watched;
    PrintfWithFont(470, 456, MakeColor(240, 60, 60), font16, "REPLAY");
    if (r.named)
        PrintfWithFont(540, 456, MakeColor(240, 240, 240), font16, "%c%c%c", r.name[0], r.name[1],
                       r.name[2]);
}
