// Filing a score-attack result into the ranking and typing its three-letter name.
#include "records/records.h"

#include "app/assets.h"
#include "app/session.h"
#include "platform/platform.h"
#include "round/round_state.h"
#include "setup/setup_state.h"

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
    while (beaten < 10 && ranking[9 - beaten].score < finalScore) beaten += 1;
    newRank = 11 - beaten;
    if (newRank <= 10) {
        int name[3] = {65, 66, 67};
        if (lastRank != 11) // the name typed last in this run saves typing it again
            for (int j = 0; j < 3; ++j) name[j] = ranking[lastRank - 1].name[j];
        for (int i = 9; i >= newRank; --i) ranking[i] = ranking[i - 1];
        RankEntry& e = ranking[newRank - 1];
        e.score = finalScore;
        for (int j = 0; j < 3; ++j) e.name[j] = name[j];
        e.paramCode = paramCode;
        namePos = 1;
        lastRank = newRank;
    }
    inputWait = 10;
    screenPage = 0;
}

void StepNameEntry() {
    const unsigned int plain = MakeColor(230, 230, 230);
    int y = 100 + 30 * (newRank - 1);
    int* name = ranking[newRank - 1].name;
    int keys = ReadPadState(PadKeyboardAndPad1);
    if (nameInputWait == 0) {
        if (keys & PadUp) {
            name[namePos - 1] = StepLetter(name[namePos - 1], 1);
            nameInputWait = 7;
            PlaySound(sndCursor31, PlayBack, 1);
        }
        if (keys & PadDown) {
            name[namePos - 1] = StepLetter(name[namePos - 1], -1);
            nameInputWait = 7;
            PlaySound(sndCursor31, PlayBack, 1);
        }
        if (keys & PadLeft) {
            if (namePos > 1) namePos -= 1;
            nameInputWait = 7;
            PlaySound(sndCursor31, PlayBack, 1);
            nameColour[namePos] = plain;
        }
        if (keys & PadRight) {
            namePos += 1;
            nameInputWait = 7;
            PlaySound(sndCursor31, PlayBack, 1);
            nameColour[namePos - 2] = plain;
        }
    }
    if (namePos >= 1 && namePos <= 3) {
        int t = (int)(frameCounter % 30u) * 5;
        nameColour[namePos - 1] = MakeColor(250, 200 - t, 50 + t);
    }
    if (namePos == 4) {
        PlaySound(sndDecide9, PlayBack, 1);
        screenPage = 0;
        inputWait = 10;
        Delay(100);
    }
    for (int j = 0; j < 3; ++j)
        PrintfWithFont(325 + 15 * j, y, nameColour[j], font22, "%c", name[j]);
}
