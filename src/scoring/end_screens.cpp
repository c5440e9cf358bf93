// "DRY UP!" and "NICE GAME": the dish runs on behind the result word while the tally adds
// the end bonuses, then a direction key hands over to the ranking or back to the story.
#include "scoring/scoring.h"

#include "app/assets.h"
#include "app/session_state.h"
#include "platform/platform.h"
#include "records/records.h"
#include "round/round_state.h"
#include "story/story_state.h"
#include "story/story_steps.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace {

// Milliseconds since the round ended; inputWait holds the clock reading of that moment.
// Taken as a 32-bit difference so a clock that wrapped in between still counts forward.
int SinceRoundEnd() {
    return (int32_t)((uint32_t)NowMillis() - (uint32_t)gSession.inputWait);
}

void PrintCentred(int y, int font, unsigned int colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

void PrintCentred(int y, int font, unsigned int colour, const char* format, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    int w = MeasureTextWithFont(font, "%s", text);
    PrintfWithFont(310 - w / 2, y, colour, font, "%s", text);
}

// The play screen's backdrop with the assistant, and her pose for this ending on top.
void DrawDish(int pose) {
    ClearScreen();
    DrawImage(0, 0, imgPlayBack, 0);
    DrawDisc(310, 240, 200, MakeColor(230, 230, 160), 1);
    DrawDisc(310, 240, 210, MakeColor(230, 230, 180), 0);
    DrawImage(440, 90, imgWA11, 1);
    DrawImage(440, 90, pose, 1);
}

void LeaveWhenAsked() {
    if (SinceRoundEnd() <= 5000 || ReadDirection() <= DirNone) return;
    if (gStory.storyStep == 0) {
        InsertRanking();
        gSession.screenState = ScreenRanking;
        Delay(200);
        PlaySound(sndLoop2, PlayLoop, 1);
        return;
    }
    gStory.storyStep += 1;
    if (gStory.matchResult != -1)
        gStory.storyTotal += gStory.matchResult + gStory.continuesLeft + 1;
    gSession.screenState = ScreenStory;
    gSession.inputWait = 10;
    PlayMusicFile(gStory.storyStep >= HostTuneStep ? "media\\tamco02.mid" : "media\\tamco05.mid",
                  PlayLoop);
}

void DrawVerdict() {
    if (gStory.storyStep == 0) {
        if (gRecords.ranking[9].score > gRound.finalScore)
            DrawImage(440, 90, imgWA43up, 1);
        else if (gRecords.ranking[4].score < gRound.finalScore)
            DrawImage(440, 90, imgWA32up, 1);
        return;
    }
    // Opponents post whole units of 100 million shown points.
    uint32_t target = (uint32_t)gStory.opponentScore * 10000000u;
    if (target > gRound.finalScore) {
        DrawImage(440, 90, imgWA43up, 1);
        gStory.matchResult = -1;
    } else if (target + 20u * 10000000u < gRound.finalScore) {
        DrawImage(440, 90, imgWA32up, 1);
        gStory.matchResult = 1;
    }
}

} // namespace

void DrawFinalTally() {
    const unsigned int lineColour = MakeColor(240, 150, 20);
    gRound.finalScore = gRound.score;
    if (SinceRoundEnd() > 1000) {
        gRound.finalScore += (uint32_t)gRound.eatenCount * 20000u;
        PrintCentred(240, font18, lineColour, "サンプル数 %d x２０万 = %d万", gRound.eatenCount,
                     gRound.eatenCount * 20);
    }
    if (SinceRoundEnd() > 1500) {
        gRound.finalScore += (uint32_t)gRound.maxCombo * 20000u;
        PrintCentred(265, font18, lineColour, "Max-Combo %d x２０万 = %d万", gRound.maxCombo,
                     gRound.maxCombo * 20);
    }
    if (SinceRoundEnd() > 2000) {
        gRound.finalScore += (uint32_t)gRound.maxFrameAverage * 10000000u;
        PrintCentred(290, font18, lineColour, "Max-Frame avg %d x１億 = %d億",
                     gRound.maxFrameAverage, gRound.maxFrameAverage);
    }
    if (SinceRoundEnd() > 2500 && gRound.roundEndReason > 0) {
        // The time bar's own measure: 250ths of the round still to go.
        int timeLeft =
            249 - (int)((uint32_t)gRound.roundFrames * 25u / (uint32_t)gRound.levelInterval);
        gRound.finalScore += (uint32_t)timeLeft * 2000000u;
        PrintCentred(315, font18, lineColour, "残り時間 %d x２千万 = %d千万", timeLeft,
                     timeLeft * 2);
    }
    if (SinceRoundEnd() > 3000 && gRound.roundEndReason > 0) {
        gRound.finalScore += 50000000u;
        PrintCentred(340, font18, lineColour, "Clear Bonus ５億");
    }
    if (SinceRoundEnd() > 3500 && gRound.roundEndReason == 2) {
        if (gStory.storyStep == Round2HandOffStep) { // this match's rule doubles the wipe-out bonus
            gRound.finalScore += 600000000u;
            PrintCentred(365, font18, lineColour, "Wipe out Bonus ６０億");
        } else {
            gRound.finalScore += 300000000u;
            PrintCentred(365, font18, lineColour, "Wipe out Bonus ３０億");
        }
    }
    if (SinceRoundEnd() > 4000) {
        const unsigned int totalColour = MakeColor(240, 100, 120);
        PrintCentred(60, font24, totalColour, "《TOTAL SCORE》");
        PrintCentred(90, font24, totalColour, "%u0", gRound.finalScore);
        DrawVerdict();
    }
}

void UpdateDryUp() {
    DrawDish(imgWA12up);
    StepBacteria();
    DrawStatusPanel();
    DrawFinalTally();
    PrintCentred(120, font100, MakeColor(220, 20, 30), "DRY UP!");
    LeaveWhenAsked();
}

void UpdateNiceGame() {
    DrawDish(imgWA13up);
    StepBacteria();
    DrawStatusPanel();
    StepAmoeba();
    DrawFinalTally();
    PrintCentred(120, font100, MakeColor(20, 20, 220), "NICE GAME");
    LeaveWhenAsked();
}
