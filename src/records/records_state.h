// SPDX-License-Identifier: MIT
// The records: the ranking, the best story placement and the name being typed.
#pragma once

#include <cstdint>

struct RankEntry {
    uint32_t score; // tens of points; the file keeps the same 32 bits
    int name[3];    // code-page-932 single bytes: 65..90, 165; 204 190 178 marks tampering
    int paramCode;
};

// Best story placements, strictly ascending and all above the no-file range 10000..15000.
enum StoryPlacement {
    StoryLostRound1 = 16101,
    StoryLostRound2 = 16202,
    StoryLostSemiFinal = 16303,
    StoryLostFinal = 16404,
    StoryLostLastMatch = 16505,
    StoryWonBronze = 17106,
    StoryWonSilver = 17207,
    StoryWonGold = 17308,
    StoryWonPlatinum = 17409,
};

struct RecordsState {
    RankEntry ranking[10] = {};
    int storyResult = 0;
    // The ranking entry and its name.
    int newRank = 11; // 1..10, 11 = nothing inserted
    int namePos = 4;  // 1..3 letter being edited, 4 = no entry pending
    int nameInputWait = 7;
    unsigned int nameColour[3] = {};
    int lastRank = 11;        // 11 = none yet in this run
    bool nameEditing = false; // the entry ran this pass: its letters show one by one
};

extern RecordsState gRecords;
