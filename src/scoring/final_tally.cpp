// The final tally shared by both round-end screens: the end bonuses revealed one by one over
// four seconds, the verdict, and the hand-over to the ranking or back to the story.
#include "scoring/scoring.h"

#include "base/assets.h"
#include "base/session_state.h"
#include "base/story_steps.h"
#include "platform/platform.h"
#include "records/records.h"
#include "replay/replay_playback.h"
#include "replay/replay_state.h"
#include "round/round_state.h"
#include "story/story_state.h"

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

// Opponents post whole units of 100 million shown points.
uint32_t OpponentTarget() {
    return (uint32_t)gStory.opponentScore * 10000000u;
}

// The assistant's verdict on the total.
void DrawVerdict() {
    if (gSession.storyStep == 0) {
        if (gRecords.ranking[9].score > gRound.finalScore)
            DrawImage(440, 90, imgWA43up, 1);
        else if (gRecords.ranking[4].score < gRound.finalScore)
            DrawImage(440, 90, imgWA32up, 1);
        return;
    }
    const uint32_t target = OpponentTarget();
    if (target > gRound.finalScore)
        DrawImage(440, 90, imgWA43up, 1);
    else if (target + 20u * 10000000u < gRound.finalScore)
        DrawImage(440, 90, imgWA32up, 1);
}

} // namespace

void StepFinalTally() {
    const int t = SinceRoundEnd();
    gRoundView.tallyMillis = t;
    RoundState& r = gRound;
    r.finalScore = TallyTotal(r, t, gSession.storyStep);
    if (t > TallyDoneMillis && gSession.storyStep != 0) {
        const uint32_t target = OpponentTarget();
        if (target > r.finalScore)
            gStory.matchResult = -1;
        else if (target + 20u * 10000000u < r.finalScore)
            gStory.matchResult = 1;
    }
}

void DrawFinalTally() {
    const int t = gRoundView.tallyMillis;
    const RoundState& r = gRound;
    const unsigned int lineColour = MakeColor(240, 150, 20);
    if (t > 1000)
        PrintCentred(240, font18, lineColour, "サンプル数 %d x２０万 = %d万", r.eatenCount,
                     r.eatenCount * 20);
    if (t > 1500)
        PrintCentred(265, font18, lineColour, "Max-Combo %d x２０万 = %d万", r.maxCombo,
                     r.maxCombo * 20);
    if (t > 2000)
        PrintCentred(290, font18, lineColour, "Max-Frame avg %d x１億 = %d億", r.maxFrameAverage,
                     r.maxFrameAverage);
    if (t > 2500 && r.roundEndReason > 0)
        PrintCentred(315, font18, lineColour, "残り時間 %d x２千万 = %d千万", TimeLeft(r),
                     TimeLeft(r) * 2);
    if (t > 3000 && r.roundEndReason > 0) PrintCentred(340, font18, lineColour, "Clear Bonus ５億");
    if (t > 3500 && r.roundEndReason == 2)
        PrintCentred(365, font18, lineColour, "%s",
                     gSession.storyStep == Round2HandOffStep ? "Wipe out Bonus ６０億"
                                                             : "Wipe out Bonus ３０億");
    if (t > TallyDoneMillis) {
        const unsigned int totalColour = MakeColor(240, 100, 120);
        PrintCentred(60, font24, totalColour, "《TOTAL SCORE》");
        PrintCentred(90, font24, totalColour, "%u0", r.finalScore);
        DrawVerdict();
    }
}

void DrawResultWord(const char* word, unsigned int colour) {
    PrintCentred(120, font100, colour, "%s", word);
}

bool RoundEndMayBeLeft() {
    return SinceRoundEnd() > 5000;
}

void UpdateRoundEndInput() {
    if (!RoundEndMayBeLeft() || ReadDirection() <= DirNone) return;
    if (gReplay.watching) { // a watched round files nothing
        EndWatching();
        return;
    }
    if (gSession.storyStep == 0) {
        InsertRanking();
        HandOver(ScreenRanking);
        Delay(200);
        PlaySound(sndLoop2, PlayLoop, 1);
        return;
    }
    gSession.storyStep += 1;
    if (gStory.matchResult != -1)
        gSession.storyTotal += gStory.matchResult + gSession.continuesLeft + 1;
    HandOver(ScreenStory);
    gSession.inputWait = 10;
    PlayMusicFile(gSession.storyStep >= HostTuneStep ? "media\\tamco02.mid" : "media\\tamco05.mid",
                  PlayLoop);
}
