// Replays: the round being recorded, the file it went into, and the replay being watched.
#pragma once

#include "replay/replay_file.h"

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
};

extern ReplayState gReplay;
