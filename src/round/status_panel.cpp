// SPDX-License-Identifier: MIT
// The status panel beside the dish: population, level, score, combo, stamina and time.
#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "base/words.h"
#include "platform/platform.h"
#include "round/round_state.h"

namespace {

// The panel's words. Score-like fields are filled by ShowNumber, ShowPoints and ShowAmount,
// so each language writes its numbers its own way.
const Words population = {"バクテリア個体数", "Population"};
// The last argument of each panelTexts row that shows a number is the largest value its words must
// make room for.
const Words enemyLevel = {"増殖毒性ＬＶ", "Enemy LV"};
const Words samples = {"サンプル数%5s匹", "Samples %s"};
// The Japanese format carries a final literal 0, so a stored score of 1234 reads 12340, while the
// English format has no such 0. The score's box limit, 42949672950, is the largest 32-bit value
// times ten.
const Words scoreLine = {"SCORE%10s0", "SCORE %s"};
const Words maxCombo = {"MAX-comb %5s", "MAX-comb %s"};
const Words maxFrameAverage = {"MAX-F.A %4s", "MAX-F.A %s"};
// The Japanese counts in units of 10,000 (万), which is why the call hands ShowAmount 10000 as its
// unit.
const Words restBonus = {"RestPointBonus = %3s万", "RestPointBonus = %s"};
const Words noRestBonus = {"RestPointBonus = no effect", "RestPointBonus = no effect"};

// The Japanese score ends 10 + 15 x 8 px in: the English, grouped, runs a little further.
int ScoreRuleEnd() {
    return gLanguage == LanguageEnglish ? 195 : 170;
}

} // namespace

// Where the dish's rim (x 100..520, y 30..450) leaves the panel room: the top left line ends
// before the rim at its height (235), the others before the dish or the window's edge.
const BoxedWords panelTexts[] = {
    Boxed("population", population, {&font24, 200, 0}),
    Boxed("enemy level", enemyLevel, {&font24, 150, 0}),
    Boxed("samples", samples, {&font24, 220, 99999}),
    Boxed("score", scoreLine, {&font16, 190, 42949672950}),
    Boxed("max combo", maxCombo, {&font16, 150, 99999}),
    Boxed("max frame average", maxFrameAverage, {&font16, 125, 9999}),
    Boxed("rest point bonus", restBonus, {&font12, 215, 1200000}),
    Boxed("no rest point bonus", noRestBonus, {&font12, 215, 0}),
};
const int panelTextsCount = sizeof panelTexts / sizeof panelTexts[0];

// Changes the state that DrawStatusPanel only reads, so drawing never advances the flash.
void StepStatusPanel() {
    // The panel prints stamina less 2, so 2 is its zero point. When the round ended for another
    // reason, stamina stays as it was.
    if (gRound.amoebaAlive == 0 && gRound.roundEndReason == 0)
        gRound.amoebaStamina = 2; // a dried-up amoeba reads 0
    // Taken before the countdown so that the last count is still shown: a flash of 1 sets
    // levelUpShown, drops to 0, and the next step hides it.
    gRoundView.levelUpShown = gRound.levelUpFlash > 0;
    if (gRound.levelUpFlash > 0) gRound.levelUpFlash -= 1;
}

void DrawStatusPanel() {
    const unsigned int grey = MakeColor(220, 220, 220);
    DrawWords(425, 20, MakeColor(220, 100, 130), font24, Say(population));
    PrintfWithFont(535, 45, grey, font32, "%4d", gRound.bacteriaAlive);

    const unsigned int violet = MakeColor(100, 80, 180);
    DrawWords(460, 410, violet, font24, Say(enemyLevel));
    // The bar is 150 px long when levelProgress reaches levelInterval. With an interval of 400, a
    // progress of 200 gives 200 * 15 / 40 = 75 px. The interval must be at least 10, or the inner
    // division yields 0 and the outer one divides by it.
    DrawRect(460, 440, 460 + gRound.levelProgress * 15 / (gRound.levelInterval / 10), 446, violet,
             1);
    DrawRect(460, 440, 610, 446, violet, 0);
    PrintfWithFont(520, 372, grey, font32, "%d", gRound.enemyLevel);
    if (gRoundView.levelUpShown)
        DrawImage(550, 350, imgLevelUpCells[gSession.frameCounter / 3 % 4], 1);

    // Numbers go in as ready-made text, so these formats must take %s and not %d.
    PrintfWithFont(10, 20, MakeColor(30, 180, 230), WordFont(font24), Say(samples),
                   ShowNumber(gRound.eatenCount).text);
    const unsigned int yellow = MakeColor(240, 240, 140);
    PrintfWithFont(10, 60, yellow, WordFont(font16), Say(scoreLine), ShowPoints(gRound.score).text);
    DrawLineSeg(5, 78, ScoreRuleEnd(), 78, yellow);
    const unsigned int pink = MakeColor(240, 180, 180);
    PrintfWithFont(10, 83, pink, WordFont(font16), Say(maxCombo), ShowNumber(gRound.maxCombo).text);
    DrawLineSeg(5, 102, 148, 102, pink);
    const unsigned int mint = MakeColor(180, 240, 180);
    PrintfWithFont(10, 106, mint, WordFont(font16), Say(maxFrameAverage),
                   ShowNumber(gRound.maxFrameAverage).text);
    DrawLineSeg(5, 125, 130, 125, mint);

    // The cast comes after the multiplication, so one decimal of stamina survives: 7.35 shows as
    // 53. A staminaMax of 20 shows as 180.
    PrintfWithFont(80, 420, MakeColor(230, 50, 50), font24, "%3d/%3d",
                   (int)((gRound.amoebaStamina - 2) * 10), (gRound.staminaMax - 2) * 10);

    const unsigned int gold = MakeColor(230, 200, 50);
    // Each rest point counts 100,000: 3 points make 300,000, which the Japanese line shows as 30万.
    if (gSetup.restPoints > 0)
        PrintfWithFont(225, 455, gold, WordFont(font12), Say(restBonus),
                       ShowAmount(gSetup.restPoints * 100000ull, 10000).text);
    else
        DrawWords(210, 455, gold, font12, Say(noRestBonus));

    // The top edge sinks from y 140 towards 390 as time runs out, taking ten level intervals for
    // the 250 px. With an interval of 400, frame 2000 gives 2000 * 25 / 400 = 125, so the bar
    // starts at y 265, half empty.
    DrawRect(71, 140 + gRound.roundFrames * 25 / gRound.levelInterval, 89, 390,
             MakeColor(220, 220, 40), 1);
    DrawRect(70, 140, 90, 390, MakeColor(50, 20, 200), 0);

    const unsigned int red = MakeColor(200, 40, 40), green = MakeColor(40, 200, 40),
                       blue = MakeColor(40, 40, 200);
    // One pixel stands for ten bacteria, rounded down: 237 give 23 px, and fewer than ten give no
    // height. The disc below names the colour even then.
    DrawRect(15, 350 - gRound.redCount / 10, 25, 350, red, 1);
    DrawDisc(20, 355, 3, red, 1);
    DrawRect(30, 350 - gRound.greenCount / 10, 40, 350, green, 1);
    DrawDisc(35, 355, 3, green, 1);
    DrawRect(45, 350 - gRound.blueCount / 10, 55, 350, blue, 1);
    DrawDisc(50, 355, 3, blue, 1);

    DrawImage(93, 366, imgTimerCells[gSession.frameCounter / 20 % 8], 1);
    DrawLineSeg(40, 446, 185, 446, MakeColor(230, 40, 40));
    DrawImage(40, 420, imgHeartCells[gSession.frameCounter / 8 % 3], 1);
}
