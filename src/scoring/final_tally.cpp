// SPDX-License-Identifier: MIT
// The final tally shared by both round-end screens: the end bonuses revealed one by one over
// four seconds, the verdict, and the hand-over to the ranking or back to the story.
#include "scoring/scoring.h"

#include "base/assets.h"
#include "base/session_state.h"
#include "base/story_steps.h"
#include "base/words.h"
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

// A bonus line: the count, what each one pays in shown points, and the unit the Japanese
// counts the product in.
struct BonusLine {
    Words words;
    uint64_t perCount, japaneseUnit;
};

const BonusLine eatenBonus = {
    {"サンプル数 %s x２０万 = %s万", "Samples %s x 200,000 = %s"}, 200000, 10000};
const BonusLine comboBonus = {
    {"Max-Combo %s x２０万 = %s万", "Max Combo %s x 200,000 = %s"}, 200000, 10000};
const BonusLine frameBonus = {
    {"Max-Frame avg %s x１億 = %s億", "Max Frame Avg %s x 100 million = %s"}, 100000000, 100000000};
const BonusLine timeBonus = {
    {"残り時間 %s x２千万 = %s千万", "Time Left %s x 20 million = %s"}, 20000000, 10000000};
const Words clearBonus = {"Clear Bonus ５億", "Clear Bonus 500 million"};
const Words wipeOutBonus = {"Wipe out Bonus ３０億", "Wipe-out Bonus 3 billion"};
const Words doubleWipeOutBonus = {"Wipe out Bonus ６０億", "Wipe-out Bonus 6 billion"};
const Words totalHeading = {"《TOTAL SCORE》", "《TOTAL SCORE》"};
const Words totalLine = {"%s0", "%s"};
const Words tallyLines[] = {eatenBonus.words, comboBonus.words, frameBonus.words,  timeBonus.words,
                            clearBonus,       wipeOutBonus,     doubleWipeOutBonus};

void PrintBonus(int y, const BonusLine& line, int count) {
    PrintCentred(y, WordFont(font18), MakeColor(240, 150, 20), Say(line.words),
                 ShowNumber(count).text, ShowAmount(count * line.perCount, line.japaneseUnit).text);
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
    const int font = WordFont(font18);
    if (t > 1000) PrintBonus(240, eatenBonus, r.eatenCount);
    if (t > 1500) PrintBonus(265, comboBonus, r.maxCombo);
    if (t > 2000) PrintBonus(290, frameBonus, r.maxFrameAverage);
    if (t > 2500 && r.roundEndReason > 0) PrintBonus(315, timeBonus, TimeLeft(r));
    if (t > 3000 && r.roundEndReason > 0)
        PrintCentred(340, font, lineColour, "%s", Say(clearBonus));
    if (t > 3500 && r.roundEndReason == 2)
        PrintCentred(
            365, font, lineColour, "%s",
            Say(gSession.storyStep == Round2HandOffStep ? doubleWipeOutBonus : wipeOutBonus));
    if (t > TallyDoneMillis) {
        const unsigned int totalColour = MakeColor(240, 100, 120);
        PrintCentred(60, WordFont(font24), totalColour, "%s", Say(totalHeading));
        PrintCentred(90, WordFont(font24), totalColour, Say(totalLine),
                     ShowPoints(r.finalScore).text);
        DrawVerdict();
    }
}

// The assistant's face begins near x 490: a word that would reach it is set smaller, on the
// same middle line.
constexpr int ResultWordRightLimit = 490;

void DrawResultWord(const char* word, unsigned int colour) {
    if (310 + MeasureTextWithFont(font100, "%s", word) / 2 <= ResultWordRightLimit)
        PrintCentred(120, font100, colour, "%s", word);
    else
        PrintCentred(120 + (100 - 72) / 2, font72, colour, "%s", word);
}

// The tally's lines are centred on the dish (x 310) and may span the window.
const BoxedWords tallyTexts[] = {
    Boxed("tally lines", tallyLines, {&font18, 600, 42949672950}),
    Boxed("total heading", totalHeading, {&font24, 600, 0}),
    Boxed("total", totalLine, {&font24, 600, 42949672950}),
};
const int tallyTextsCount = sizeof tallyTexts / sizeof tallyTexts[0];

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
