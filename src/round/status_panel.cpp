// The status panel beside the dish: population, level, score, combo, stamina and time.
#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "round/round_state.h"

void StepStatusPanel() {
    if (gRound.amoebaAlive == 0 && gRound.roundEndReason == 0)
        gRound.amoebaStamina = 2; // a dried-up amoeba reads 0
    gRoundView.levelUpShown = gRound.levelUpFlash > 0;
    if (gRound.levelUpFlash > 0) gRound.levelUpFlash -= 1;
}

void DrawStatusPanel() {
    const unsigned int grey = MakeColor(220, 220, 220);
    PrintfWithFont(425, 20, MakeColor(220, 100, 130), font24, "バクテリア個体数");
    PrintfWithFont(535, 45, grey, font32, "%4d", gRound.bacteriaAlive);

    const unsigned int violet = MakeColor(100, 80, 180);
    PrintfWithFont(460, 410, violet, font24, "増殖毒性ＬＶ");
    DrawRect(460, 440, 460 + gRound.levelProgress * 15 / (gRound.levelInterval / 10), 446, violet,
             1);
    DrawRect(460, 440, 610, 446, violet, 0);
    PrintfWithFont(520, 372, grey, font32, "%d", gRound.enemyLevel);
    if (gRoundView.levelUpShown)
        DrawImage(550, 350, imgLevelUpCells[gSession.frameCounter / 3 % 4], 1);

    PrintfWithFont(10, 20, MakeColor(30, 180, 230), font24, "サンプル数%5d匹", gRound.eatenCount);
    const unsigned int yellow = MakeColor(240, 240, 140);
    PrintfWithFont(10, 60, yellow, font16, "SCORE%10u0", gRound.score);
    DrawLineSeg(5, 78, 170, 78, yellow);
    const unsigned int pink = MakeColor(240, 180, 180);
    PrintfWithFont(10, 83, pink, font16, "MAX-comb %5d", gRound.maxCombo);
    DrawLineSeg(5, 102, 148, 102, pink);
    const unsigned int mint = MakeColor(180, 240, 180);
    PrintfWithFont(10, 106, mint, font16, "MAX-F.A %4d", gRound.maxFrameAverage);
    DrawLineSeg(5, 125, 130, 125, mint);

    PrintfWithFont(80, 420, MakeColor(230, 50, 50), font24, "%3d/%3d",
                   (int)((gRound.amoebaStamina - 2) * 10), (gRound.staminaMax - 2) * 10);

    const unsigned int gold = MakeColor(230, 200, 50);
    if (gSetup.restPoints > 0)
        PrintfWithFont(225, 455, gold, font12, "RestPointBonus = %3d万", gSetup.restPoints * 10);
    else
        PrintfWithFont(210, 455, gold, font12, "RestPointBonus = no effect");

    DrawRect(71, 140 + gRound.roundFrames * 25 / gRound.levelInterval, 89, 390,
             MakeColor(220, 220, 40), 1);
    DrawRect(70, 140, 90, 390, MakeColor(50, 20, 200), 0);

    const unsigned int red = MakeColor(200, 40, 40), green = MakeColor(40, 200, 40),
                       blue = MakeColor(40, 40, 200);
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
