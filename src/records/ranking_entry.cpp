// SPDX-License-Identifier: MIT
// Filing a score-attack result into the ranking and typing its three-letter name.
#include "records/records.h"

#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "round/round_state.h"

namespace {

// The letters a name can hold, in the order up steps through them; 165 is the middle dot.
const int nameLetters[27] = {65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78,
                             79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 165};

int StepLetter(int letter, int step) {
    int at = 0;
    for (int i = 0; i < 27; ++i)
        if (nameLetters[i] == letter) at = i;
    return nameLetters[(at + step + 27) % 27];
}

} // namespace

void InsertRanking() {
    // Count the entries beaten from the bottom; an equal score keeps its place above.
    int beaten = 0;
    while (beaten < 10 && gRecords.ranking[9 - beaten].score < gRound.finalScore) beaten += 1;
    gRecords.newRank = 11 - beaten;
    if (gRecords.newRank <= 10) {
        int name[3] = {65, 66, 67};
        if (gRecords.lastRank != 11) // the name typed last in this run saves typing it again
            for (int j = 0; j < 3; ++j) name[j] = gRecords.ranking[gRecords.lastRank - 1].name[j];
        for (int i = 9; i >= gRecords.newRank; --i) gRecords.ranking[i] = gRecords.ranking[i - 1];
        RankEntry& e = gRecords.ranking[gRecords.newRank - 1];
        e.score = gRound.finalScore;
        for (int j = 0; j < 3; ++j) e.name[j] = name[j];
        e.paramCode = gSetup.paramCode;
        gRecords.namePos = 1;
        gRecords.lastRank = gRecords.newRank;
    }
    gSession.inputWait = 10;
    gSession.screenPage = 0;
}

void StepNameEntry() {
    const unsigned int plain = MakeColor(230, 230, 230);
    int* name = gRecords.ranking[gRecords.newRank - 1].name;
    if (gRecords.nameInputWait == 0) {
        // Read only when a key can act: a tap during the guard waits for this pass.
        int keys = ReadMenuPad();
        if (keys & PadUp) {
            name[gRecords.namePos - 1] = StepLetter(name[gRecords.namePos - 1], 1);
            gRecords.nameInputWait = 7;
            PlaySound(sndCursor31, PlayBack, 1);
        }
        if (keys & PadDown) {
            name[gRecords.namePos - 1] = StepLetter(name[gRecords.namePos - 1], -1);
            gRecords.nameInputWait = 7;
            PlaySound(sndCursor31, PlayBack, 1);
        }
        if (keys & PadLeft) {
            if (gRecords.namePos > 1) gRecords.namePos -= 1;
            gRecords.nameInputWait = 7;
            PlaySound(sndCursor31, PlayBack, 1);
            gRecords.nameColour[gRecords.namePos] = plain;
        }
        if (keys & PadRight) {
            gRecords.namePos += 1;
            gRecords.nameInputWait = 7;
            PlaySound(sndCursor31, PlayBack, 1);
            gRecords.nameColour[gRecords.namePos - 2] = plain;
        }
    }
    if (gRecords.namePos >= 1 && gRecords.namePos <= 3) {
        int t = (int)(gSession.frameCounter % 30u) * 5;
        gRecords.nameColour[gRecords.namePos - 1] = MakeColor(250, 200 - t, 50 + t);
    }
    if (gRecords.namePos == 4) {
        PlaySound(sndDecide9, PlayBack, 1);
        gSession.screenPage = 0;
        gSession.inputWait = 10;
        Delay(100);
    }
}

void DrawNameEntry() {
    const int y = 100 + 30 * (gRecords.newRank - 1);
    const int* name = gRecords.ranking[gRecords.newRank - 1].name;
    for (int j = 0; j < 3; ++j)
        PrintfWithFont(325 + 15 * j, y, gRecords.nameColour[j], font22, "%c", name[j]);
}

void ResetNameEntry() {
    for (unsigned int& c : gRecords.nameColour) c = MakeColor(230, 230, 230);
    gRecords.newRank = 11;
    gRecords.namePos = 4;
    gRecords.nameInputWait = 7;
    gRecords.nameEditing = false;
}
