// SPDX-License-Identifier: MIT
#include "round/round_state.h"

#include "base/setup_state.h"
#include "platform/lanes.h"
#include "platform/platform.h"
#include "round/reach.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// What one step works with besides the round: the frame average it pays with, the eats it
// counts, what the loop has seen of the free slots, and what holds until an eat changes it.
struct StepScratch {
    int frameAverage;
    int eatsThisFrame;
    bool unseen;
    // Only an eat changes these: it may end the round, start or end the boost, and cost the
    // stamina that the reach grows with.
    bool running;   // gRound.amoebaAlive > 0
    int breedAbove; // a breeding draw of 0..12000 above it breeds
    BodyBounds box;
    BodyReach body;
    Floats4 minX, minY, maxX, maxY; // of the body, in every lane
    Ints4 breedAboves;
    // No free slot lies below freeHint, nor below all of firstSeenFree (the first slot the
    // loop found free), lowestFreed (the lowest slot freed) and the slot after the one
    // turning: every slot the loop has passed was taken unless it was free or freed.
    int freeHint, firstSeenFree, lowestFreed;
};

float Reach() {
    return 2 / gRound.amoebaFluidity + 2 + gRound.amoebaStamina / 240;
}

void WatchRound(StepScratch& step) {
    step.running = gRound.amoebaAlive > 0;
    step.breedAbove = 11990 - 2 * gRound.enemyLevel - gRound.boostLevel;
    step.body = WidenBody(step.box, Reach());
    step.minX = Splat(step.body.minX);
    step.minY = Splat(step.body.minY);
    step.maxX = Splat(step.body.maxX);
    step.maxY = Splat(step.body.maxY);
    step.breedAboves = Splat(step.breedAbove);
}

void FreeSlot(StepScratch& step, int k) {
    gRound.bacteria[k].age = 0;
    if (k < step.freeHint) step.freeHint = k;
    if (k < step.lowestFreed) step.lowestFreed = k;
}

int FirstFreeSlot(StepScratch& step, int turning) {
    int k = std::min(std::min(step.firstSeenFree, step.lowestFreed), turning + 1);
    if (k < step.freeHint) k = step.freeHint;
    const Bacterium* b = gRound.bacteria;
    while (k + 4 <= bacteriaSlots && b[k].age && b[k + 1].age && b[k + 2].age && b[k + 3].age)
        k += 4;
    while (k < bacteriaSlots && b[k].age != 0) ++k;
    step.freeHint = k;
    return k < bacteriaSlots ? k : -1;
}

void Cue(RoundCue cue) {
    if (gRoundView.cueCount < MaxRoundCues) gRoundView.cues[gRoundView.cueCount++] = cue;
}

void EndRound(int reason) {
    gRound.amoebaAlive = 0;
    gRound.roundEndReason = reason;
    gRound.boostLevel = 0;
    Cue(CueRoundEnded);
}

void Breed(StepScratch& step, int j) {
    int k = FirstFreeSlot(step, j);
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
        FreeSlot(step, k);
    else
        CountColour(colour, +1);
}

void Eat(StepScratch& step, int j) {
    Bacterium& b = gRound.bacteria[j];
    step.eatsThisFrame += 1;
    if (gRound.comboTimer == 0) {
        gRound.comboCount = 1;
        gRound.nextComboMilestone = 100;
        gRound.boostLevel = 0;
    } else {
        gRound.comboCount += 1;
    }
    if (b.age > 0) CountColour(b.colour, -1); // one that just died of age was counted off already
    FreeSlot(step, j);
    gRound.eatenCount += 1;

    uint32_t base = (uint32_t)b.colour * (uint32_t)gRound.enemyLevel *
                    ((uint32_t)step.frameAverage * (uint32_t)gSetup.paramLevel[3] * 150u +
                     (uint32_t)gRound.comboCount);
    if (gRound.boostLevel > 0) base *= 2;
    gRound.score += base + (uint32_t)gSetup.restPoints * 10000u;
    gRound.framesSinceEat = 0;

    if (gRound.comboCount >= gRound.nextComboMilestone) {
        gRound.nextComboMilestone += 100;
        gRound.comboFlash = 60;
        gRound.score += 100000;
        if (gRound.comboCount % 1000 == 0) {
            Cue(CueBoost);
            gRound.boostLevel += 40;
        } else {
            Cue(CueComboBonus);
        }
    }
    if (gRound.comboCount > gRound.maxCombo) gRound.maxCombo = gRound.comboCount;
    gRound.comboTimer = 23;
    if (gRound.comboCount >= 5) gRound.comboLabelTimer = 24;

    gRound.amoebaStamina -= (0.004 * gRound.enemyLevel + 0.2) / (45 * gRound.poisonResistance);
    if (gRound.amoebaStamina < 3) EndRound(0);
}

void Turn(StepScratch& step, RandomRun& draws, int j) {
    Bacterium& b = gRound.bacteria[j];

    // Moving, ageing and breeding are drawn in this order whatever happens in between.
    int dx, dy, ageing, breeding;
    draws.UpTo4<2, 2, 10, 12000>(dx, dy, ageing, breeding);
    dx -= 1;
    dy -= 1;
    b.x += dx;
    b.y += dy;
    b.age += ageing == 10; // one in eleven
    if (FartherThan(b.x, b.y, DishX, DishY, BacteriaLimit)) {
        b.x -= dx;
        b.y -= dy;
    }
    if (b.age > 240) {
        if (step.running) {
            CountColour(b.colour, -1);
            FreeSlot(step, j);
        } else {
            b.age = 240; // nothing dies once the round is over
        }
    }

    // Seen as it stands now, even if it is eaten or dies below.
    if (!step.unseen) gRoundView.dots[gRoundView.dotCount++] = {b.x, b.y, b.age, b.colour};

    if (breeding > step.breedAbove && step.running) draws.Lend([&] { Breed(step, j); });

    // Whatever now sits in the slot (the child, when it took the parent's place) is tested.
    if (step.running && TouchesBody(step.body, b.x, b.y)) {
        Eat(step, j);
        WatchRound(step);
    }
}

// Four bacteria turned at once when none of them does more than move and age: all their
// words are drawn at the first try, each stays well inside the dish, none dies or breeds
// and none touches the body. When any of them might do more, nothing is changed and false
// is returned, and they turn one by one.
static_assert(sizeof(Bacterium) == sizeof(Ints4) && sizeof(RoundDot) == sizeof(Ints4) &&
                  offsetof(Bacterium, y) == offsetof(RoundDot, y) &&
                  offsetof(Bacterium, age) == offsetof(RoundDot, age) &&
                  offsetof(Bacterium, colour) == offsetof(RoundDot, colour),
              "a bacterium is four lanes, x, y, age and colour, and is seen as it is");
bool TurnFour(const StepScratch& step, RandomRun& draws, const int (&slot)[4]) {
    Ints4 dx, dy, ageing, breeding;
    if (!draws.Peek4x4<2, 2, 10, 12000>(dx, dy, ageing, breeding)) return false;
    Ints4 row[4];
    for (int i = 0; i < 4; ++i) memcpy(&row[i], &gRound.bacteria[slot[i]], sizeof row[i]);
    Transpose(row[0], row[1], row[2], row[3]); // x, y, age and colour of the four
    const Floats4 x = (Floats4)row[0] + __builtin_convertvector(dx - 1, Floats4);
    const Floats4 y = (Floats4)row[1] + __builtin_convertvector(dy - 1, Floats4);
    const Ints4 age = row[2] - (ageing == 10); // a true comparison is -1
    const Floats4 fromX = x - DishX, fromY = y - DishY;
    if (!AllTrue((fromX * fromX + fromY * fromY < reach::SurelyInside(BacteriaLimit)) &
                 (age <= 240) & (breeding <= step.breedAboves)))
        return false;
    // Outside the body's box none can touch it; inside, the exact test decides.
    const Ints4 away = (x < step.minX) | (x > step.maxX) | (y < step.minY) | (y > step.maxY);
    if (!AllTrue(away))
        for (int i = 0; i < 4; ++i)
            if (!away[i] && TouchesBody(step.body, x[i], y[i])) return false;

    draws.Skip(16);
    row[0] = (Ints4)x;
    row[1] = (Ints4)y;
    row[2] = age;
    Transpose(row[0], row[1], row[2], row[3]);
    for (int i = 0; i < 4; ++i) memcpy(&gRound.bacteria[slot[i]], &row[i], sizeof row[i]);
    if (!step.unseen)
        for (int i = 0; i < 4; ++i)
            memcpy(&gRoundView.dots[gRoundView.dotCount++], &row[i], sizeof row[i]);
    return true;
}

// The next four live bacteria from slot `from` on, as the loop would come to them.
struct Four {
    int slot[4];
    int found;    // fewer than four at the end of the dish
    int end;      // the slot after the last one looked at
    int freeSeen; // the first free slot on the way, or bacteriaSlots
};

Four NextFour(int from) {
    Four f;
    f.found = 0;
    f.freeSeen = bacteriaSlots;
    int k = from;
    while (k < bacteriaSlots) {
        const int age = gRound.bacteria[k].age;
        if (age > 0) {
            f.slot[f.found] = k++;
            if (++f.found == 4) break;
        } else {
            if (age == 0 && f.freeSeen == bacteriaSlots) f.freeSeen = k;
            ++k;
        }
    }
    f.end = k;
    return f;
}

// The loop's look at one slot.
void Visit(StepScratch& step, RandomRun& draws, int j, int& alive) {
    const int age = gRound.bacteria[j].age;
    if (age > 0) {
        alive += 1;
        Turn(step, draws, j);
    } else if (age == 0 && step.firstSeenFree == bacteriaSlots) {
        step.firstSeenFree = j;
    }
}

} // namespace

void StepBacteria() {
    StepScratch step;
    gRoundView.dotCount = 0;
    gRoundView.cueCount = 0;
    gRound.framesSinceEat += 1;
    step.eatsThisFrame = 0;
    step.frameAverage =
        (gRound.eatsPerFrame[0] + gRound.eatsPerFrame[1] + gRound.eatsPerFrame[2]) / 3;
    if (step.frameAverage > gRound.maxFrameAverage) gRound.maxFrameAverage = step.frameAverage;

    step.unseen = gRoundView.unseen;
    step.box = MeasureBody();
    WatchRound(step);
    step.freeHint = 0;
    step.firstSeenFree = step.lowestFreed = bacteriaSlots;
    int alive = 0;
    {
        RandomRun draws;
        int j = 0;
        while (j < bacteriaSlots) {
            // Once the round is over, and near the end of the dish, one by one.
            const Four four = step.running ? NextFour(j) : Four{{}, 0, 0, 0};
            if (four.found == 4 && TurnFour(step, draws, four.slot)) {
                alive += 4;
                if (step.firstSeenFree == bacteriaSlots) step.firstSeenFree = four.freeSeen;
                j = four.end;
                continue;
            }
            const int last = four.found == 4 ? four.slot[3] : bacteriaSlots - 1;
            for (; j <= last; ++j) Visit(step, draws, j, alive);
        }
    }
    gRound.bacteriaAlive = alive;

    if (gRound.bacteriaAlive == 0 && gRound.amoebaAlive > 0) EndRound(2);
    gRound.roundFrames += 1;
    if (gRound.amoebaAlive > 0 && gRound.roundFrames >= 10 * gRound.levelInterval) EndRound(1);
    if (gRound.comboTimer > 0) gRound.comboTimer -= 1;
    gRound.levelProgress += gRound.boostLevel > 0 ? 2 : 1;
    if (gRound.levelProgress > gRound.levelInterval && gRound.enemyLevel < 10) {
        Cue(CueLevelUp);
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
    gRound.eatsPerFrame[2] = step.eatsThisFrame;
}
