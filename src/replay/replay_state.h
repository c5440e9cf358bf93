// SPDX-License-Identifier: MIT
// Replays: the round being recorded, the file it went into, and the replay being watched.
#pragma once

#include "base/setup_state.h"
#include "replay/replay_file.h"
#include "story/story_state.h"

#include <string>

enum ReplayPhase {
    ReplayIdle,      // no round recorded since the start, or it was not finished
    ReplayRecording, // a round is being played and written down
    ReplayEnded,     // the round is over; its tally is still being added up
    ReplayStored,    // written to its file
};

struct ReplayState {
    int phase = ReplayIdle;
    Replay take;               // the round being recorded, or the last one recorded
    char file[128] = "";       // the name its file was written under
    bool awaitingName = false; // a ranking entry whose name is still being typed
    bool watching = false;     // a replay is being played: nothing is recorded or filed
    Replay watched;            // the replay being played
    // What the player had before the replay took the levels and the story step over.
    SetupState playerSetup;
    StoryState playerStory;
    int playerStoryStep = 0;
    std::string queued; // a file dropped on the window, started once the title shows
};

extern ReplayState gReplay;
