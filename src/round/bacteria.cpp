#include "round/round_state.h"

#include "app/assets.h"
#include "app/session_state.h"
#include "platform/platform.h"
#include "round/reach.h"
#include "setup/setup_state.h"

namespace {

// Per-frame values of the step.
int frameAverage;
int eatsThisFrame;
BodyBounds body;
int freeHint; // no free slot lies below it

// The pixel colour of every colour and age, made once: four pixels of up to 1500
// bacteria each frame should not each go through MakeColor.
unsigned int ageColour[4][241];
bool ageColourReady = false;

void MakeAgeColours() {
    for (int a = 0; a <= 240; ++a) {
        ageColour[0][a] = MakeColor(0, 0, 0);
        ageColour[Green][a] = MakeColor(30, 120 + a / 2, 20);
        ageColour[Red][a] = MakeColor(120 + a / 2, 30, 20);
        ageColour[Blue][a] = MakeColor(60 + a / 4, 10, 120 + a / 2);
    }
    ageColourReady = true;
}

void FreeSlot(int k) {
    gRound.bacteria[k].age = 0;
    if (k < freeHint) freeHint = k;
}

int FirstFreeSlot() {
    while (freeHint < 1500 && gRound.bacteria[freeHint].age != 0) ++freeHint;
    return freeHint < 1500 ? freeHint : -1;
}

void EndRound(int reason, int screen) {
    StopMusicFile();
    gRound.amoebaAlive = 0;
    gRound.roundEndReason = reason;
    if (reason == 0) PlaySound(sndBuuu, PlayBack, 1);
    gRound.boostLevel = 0;
    gSession.screenState = screen;
    gSession.inputWait = NowMillis();
    PlaySound(sndSoft003, PlayBack, 1);
}

void Breed(int j) {
    int k = FirstFreeSlot();
    if (k < 0) return;
    // The parent may have died this turn and its slot be the one the child takes.
    const float x = gRound.bacteria[j].x, y = gRound.bacteria[j].y;
    const int colour = gRound.bacteria[j].colour;
    Bacterium& child = gRound.bacteria[k];
    child.age = RandomUpTo(50) + 10 * gRound.enemyLevel + 50;
    child.colour = colour;
    if (colour == Red) {
        // Red children land toward the amoeba, the nearer the higher the level.
        int divisor = 4 - gRound.enemyLevel / 4;
        float px = (gRound.amoebaX - x) / divisor, py = (gRound.amoebaY - y) / divisor;
        int s = (int)RoundedDistance(px, py, 0, 0);
        int x1 = RandomUpTo(s), x2 = RandomUpTo(s);
        child.x = x + px + x1 + x2 - s;
        int y1 = RandomUpTo(s), y2 = RandomUpTo(s);
        child.y = y + py + y1 + y2 - s;
    } else if (colour == Blue) {
        // Blue children flee from it.
        float px = (x - gRound.amoebaX) * 0.1, py = (y - gRound.amoebaY) * 0.1;
        int x1 = RandomUpTo(20), x2 = RandomUpTo(20);
        child.x = x + px + x1 + x2 - 20;
        int y1 = RandomUpTo(20), y2 = RandomUpTo(20);
        child.y = y + py + y1 + y2 - 20;
    } else {
        int x1 = RandomUpTo(20), x2 = RandomUpTo(20);
        child.x = x + x1 + x2 - 20;
        int y1 = RandomUpTo(20), y2 = RandomUpTo(20);
        child.y = y + y1 + y2 - 20;
    }
    if (FartherThan(child.x, child.y, DishX, DishY, BacteriaLimit))
        FreeSlot(k);
    else
        CountColour(colour, +1);
}

void Eat(int j) {
    Bacterium& b = gRound.bacteria[j];
    eatsThisFrame += 1;
    if (gRound.comboTimer == 0) {
        gRound.comboCount = 1;
        gRound.nextComboMilestone = 100;
        gRound.boostLevel = 0;
    } else {
        gRound.comboCount += 1;
    }
    if (b.age > 0) CountColour(b.colour, -1); // one that just died of age was counted off already
    FreeSlot(j);
    gRound.eatenCount += 1;

    uint32_t base = (uint32_t)b.colour * (uint32_t)gRound.enemyLevel *
                    ((uint32_t)frameAverage * (uint32_t)gSetup.paramLevel[3] * 150u +
                     (uint32_t)gRound.comboCount);
    if (gRound.boostLevel > 0) base *= 2;
    gRound.score += base + (uint32_t)gSetup.restPoints * 10000u;
    gRound.framesSinceEat = 0;

    if (gRound.comboCount >= gRound.nextComboMilestone) {
        gRound.nextComboMilestone += 100;
        gRound.comboFlash = 60;
        gRound.score += 100000;
        if (gRound.comboCount % 1000 == 0) {
            PlaySound(sndYooo, PlayBack, 1);
            gRound.boostLevel += 40;
        } else {
            PlaySound(sndSe013, PlayBack, 1);
        }
    }
    if (gRound.comboCount > gRound.maxCombo) gRound.maxCombo = gRound.comboCount;
    gRound.comboTimer = 23;
    if (gRound.comboCount >= 5) gRound.comboLabelTimer = 24;

    gRound.amoebaStamina -= (0.004 * gRound.enemyLevel + 0.2) / (45 * gRound.poisonResistance);
    if (gRound.amoebaStamina < 3) EndRound(0, ScreenDryUp);
}

void Turn(int j) {
    Bacterium& b = gRound.bacteria[j];
    gRound.bacteriaAlive += 1;

    int dx = RandomUpTo(2) - 1;
    int dy = RandomUpTo(2) - 1;
    b.x += dx;
    b.y += dy;
    b.age += RandomUpTo(10) / 10;
    if (FartherThan(b.x, b.y, DishX, DishY, BacteriaLimit)) {
        b.x -= dx;
        b.y -= dy;
    }
    if (b.age > 240) {
        if (gRound.amoebaAlive > 0) {
            CountColour(b.colour, -1);
            FreeSlot(j);
        } else {
            b.age = 240; // nothing dies once the round is over
        }
    }

    unsigned colourIndex = (unsigned)b.colour <= 3 ? (unsigned)b.colour : 0;
    unsigned int c = ageColour[colourIndex][b.age];
    PlotPixel((int)(b.x + 2), (int)b.y, c);
    PlotPixel((int)(b.x - 2), (int)b.y, c);
    PlotPixel((int)b.x, (int)(b.y + 2), c);
    PlotPixel((int)b.x, (int)(b.y - 2), c);

    int r = RandomUpTo(12000);
    if (r + 2 * gRound.enemyLevel + gRound.boostLevel > 11990 && gRound.amoebaAlive > 0) Breed(j);

    // Whatever now sits in the slot (the child, when it took the parent's place) is tested.
    if (gRound.amoebaAlive > 0) {
        float reach = 2 / gRound.amoebaFluidity + 2 + gRound.amoebaStamina / 240;
        if (TouchesBody(body, b.x, b.y, reach)) Eat(j);
    }
}

} // namespace

void StepBacteria() {
    if (!ageColourReady) MakeAgeColours();
    gRound.bacteriaAlive = 0;
    gRound.framesSinceEat += 1;
    eatsThisFrame = 0;
    frameAverage = (gRound.eatsPerFrame[0] + gRound.eatsPerFrame[1] + gRound.eatsPerFrame[2]) / 3;
    if (frameAverage > gRound.maxFrameAverage) gRound.maxFrameAverage = frameAverage;

    body = MeasureBody();
    freeHint = 0;
    for (int j = 0; j < 1500; ++j)
        if (gRound.bacteria[j].age > 0) Turn(j);

    if (gRound.bacteriaAlive == 0 && gRound.amoebaAlive > 0) EndRound(2, ScreenNiceGame);
    gRound.roundFrames += 1;
    if (gRound.amoebaAlive > 0 && gRound.roundFrames >= 10 * gRound.levelInterval)
        EndRound(1, ScreenNiceGame);
    if (gRound.comboTimer > 0) gRound.comboTimer -= 1;
    gRound.levelProgress += gRound.boostLevel > 0 ? 2 : 1;
    if (gRound.levelProgress > gRound.levelInterval && gRound.enemyLevel < 10) {
        PlaySound(sndStatus1, PlayBack, 1);
        gRound.enemyLevel += 1;
        gRound.levelProgress = 0;
        gRound.levelUpFlash = 60;
    }
    if (gRound.enemyLevel == 10) gRound.levelProgress = gRound.levelInterval; // the bar stays full
    if (gRound.amoebaAlive == 0) {
        // Once the round is over its clocks stand still.
        gRound.levelProgress -= 1;
        gRound.roundFrames -= 1;
    }
    if (gRound.framesSinceEat > 30 && gRound.amoebaAlive > 0) {
        gRound.amoebaStamina += gRound.growthPower * 0.05;
        gRound.framesSinceEat = 0;
        if (gRound.amoebaStamina > gRound.staminaMax) gRound.amoebaStamina = gRound.staminaMax;
    }
    gRound.eatsPerFrame[0] = gRound.eatsPerFrame[1];
    gRound.eatsPerFrame[1] = gRound.eatsPerFrame[2];
    gRound.eatsPerFrame[2] = eatsThisFrame;
}
