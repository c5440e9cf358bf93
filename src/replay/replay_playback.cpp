#include "replay/replay_playback.h"

#include "app/assets.h"
#include "app/main_loop.h"
#include "app/session_state.h"
#include "platform/platform.h"
#include "replay/replay_sim.h"
#include "replay/replay_state.h"
#include "round/steering.h"
#include "setup/setup_state.h"
#include "story/story_state.h"

#include <cstdio>

namespace {

// What the player had before the replay took the levels and the story step over.
SetupState playerSetup;
StoryState playerStory;
std::string queued;

} // namespace

void BeginWatching(const Replay& replay) {
    playerSetup = gSetup;
    playerStory = gStory;
    gReplay.watching = true;
    gReplay.watched = replay;
    SetWindowTitle("Zentaris - REPLAY");
    StartReplayRound(replay);
    StopMusicFile();
    PlayNextRoundTune();
}

bool WatchReplayFile(const std::string& path) {
    static Replay replay; // too large for the stack of a nested call
    std::string error;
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
    gSetup = playerSetup;
    gStory = playerStory;
    StartSteering(SteerLive);
    ResetForNextRound();
    PlayMusicFile("media\\tamsp12.mid", PlayLoop);
    gSession.screenState = ScreenTitle;
    gSession.inputWait = 10;
}

void QueueReplayFile(const std::string& path) {
    queued = path;
}

void StartQueuedReplay() {
    if (queued.empty() || gSession.screenState != ScreenTitle || gReplay.watching) return;
    std::string path = queued;
    queued.clear();
    WatchReplayFile(path);
}

int WatchPassesPerFrame() {
    const bool live = gSession.screenState == ScreenPlay;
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
