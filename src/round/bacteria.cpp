#include "round/round_state.h"

#include "app/assets.h"
#include "app/session.h"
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
    bacteria[k].age = 0;
    if (k < freeHint) freeHint = k;
}

int FirstFreeSlot() {
    while (freeHint < 1500 && bacteria[freeHint].age != 0) ++freeHint;
    return freeHint < 1500 ? freeHint : -1;
}

void EndRound(int reason, int screen) {
    StopMusicFile();
    amoebaAlive = 0;
    roundEndReason = reason;
    if (reason == 0) PlaySound(sndBuuu, PlayBack, 1);
    boostLevel = 0;
    screenState = screen;
    inputWait = NowMillis();
    PlaySound(sndSoft003, PlayBack, 1);
}

void Breed(int j) {
    int k = FirstFreeSlot();
    if (k < 0) return;
    // The parent may have died this turn and its slot be the one the child takes.
    const float x = bacteria[j].x, y = bacteria[j].y;
    const int colour = bacteria[j].colour;
    Bacterium& child = bacteria[k];
    child.age = RandomUpTo(50) + 10 * enemyLevel + 50;
    child.colour = colour;
    if (colour == Red) {
        // Red children land toward the amoeba, the nearer the higher the level.
        int divisor = 4 - enemyLevel / 4;
        float px = (amoebaX - x) / divisor, py = (amoebaY - y) / divisor;
        int s = (int)RoundedDistance(px, py, 0, 0);
        int x1 = RandomUpTo(s), x2 = RandomUpTo(s);
        child.x = x + px + x1 + x2 - s;
        int y1 = RandomUpTo(s), y2 = RandomUpTo(s);
        child.y = y + py + y1 + y2 - s;
    } else if (colour == Blue) {
        // Blue children flee from it.
        float px = (x - amoebaX) * 0.1, py = (y - amoebaY) * 0.1;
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
    Bacterium& b = bacteria[j];
    eatsThisFrame += 1;
    if (comboTimer == 0) {
        comboCount = 1;
        nextComboMilestone = 100;
        boostLevel = 0;
    } else {
        comboCount += 1;
    }
    if (b.age > 0) CountColour(b.colour, -1); // one that just died of age was counted off already
    FreeSlot(j);
    eatenCount += 1;

    uint32_t base =
        (uint32_t)b.colour * (uint32_t)enemyLevel *
        ((uint32_t)frameAverage * (uint32_t)paramLevel[3] * 150u + (uint32_t)comboCount);
    if (boostLevel > 0) base *= 2;
    score += base + (uint32_t)restPoints * 10000u;
    framesSinceEat = 0;

    if (comboCount >= nextComboMilestone) {
        nextComboMilestone += 100;
        comboFlash = 60;
        score += 100000;
        if (comboCount % 1000 == 0) {
            PlaySound(sndYooo, PlayBack, 1);
            boostLevel += 40;
        } else {
            PlaySound(sndSe013, PlayBack, 1);
        }
    }
    if (comboCount > maxCombo) maxCombo = comboCount;
    comboTimer = 23;
    if (comboCount >= 5) comboLabelTimer = 24;

    amoebaStamina -= (0.004 * enemyLevel + 0.2) / (45 * poisonResistance);
    if (amoebaStamina < 3) EndRound(0, ScreenDryUp);
}

void Turn(int j) {
    Bacterium& b = bacteria[j];
    bacteriaAlive += 1;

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
        if (amoebaAlive > 0) {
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
    if (r + 2 * enemyLevel + boostLevel > 11990 && amoebaAlive > 0) Breed(j);

    // Whatever now sits in the slot (the child, when it took the parent's place) is tested.
    if (amoebaAlive > 0) {
        float reach = 2 / amoebaFluidity + 2 + amoebaStamina / 240;
        if (TouchesBody(body, b.x, b.y, reach)) Eat(j);
    }
}

} // namespace

void StepBacteria() {
    if (!ageColourReady) MakeAgeColours();
    bacteriaAlive = 0;
    framesSinceEat += 1;
    eatsThisFrame = 0;
    frameAverage = (eatsPerFrame[0] + eatsPerFrame[1] + eatsPerFrame[2]) / 3;
    if (frameAverage > maxFrameAverage) maxFrameAverage = frameAverage;

    body = MeasureBody();
    freeHint = 0;
    for (int j = 0; j < 1500; ++j)
        if (bacteria[j].age > 0) Turn(j);

    if (bacteriaAlive == 0 && amoebaAlive > 0) EndRound(2, ScreenNiceGame);
    roundFrames += 1;
    if (amoebaAlive > 0 && roundFrames >= 10 * levelInterval) EndRound(1, ScreenNiceGame);
    if (comboTimer > 0) comboTimer -= 1;
    levelProgress += boostLevel > 0 ? 2 : 1;
    if (levelProgress > levelInterval && enemyLevel < 10) {
        PlaySound(sndStatus1, PlayBack, 1);
        enemyLevel += 1;
        levelProgress = 0;
        levelUpFlash = 60;
    }
    if (enemyLevel == 10) levelProgress = levelInterval; // the bar stays full
    if (amoebaAlive == 0) {
        // Once the round is over its clocks stand still.
        levelProgress -= 1;
        roundFrames -= 1;
    }
    if (framesSinceEat > 30 && amoebaAlive > 0) {
        amoebaStamina += growthPower * 0.05;
        framesSinceEat = 0;
        if (amoebaStamina > staminaMax) amoebaStamina = staminaMax;
    }
    eatsPerFrame[0] = eatsPerFrame[1];
    eatsPerFrame[1] = eatsPerFrame[2];
    eatsPerFrame[2] = eatsThisFrame;
}
