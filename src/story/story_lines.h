// The words of the story, kept apart from the engine: one entry per page and variant.
#pragma once

// Variants of a page. Plain pages use AnyResult; result, defeat and lose-exit pages use the
// match outcome; the award pages use the shield their points earn.
enum StoryVariant {
    AnyResult = -2,
    Lost = -1,
    Won = 0,
    WonWidely = 1,
    ShieldBronze = 10, // step 175 uses it for bronze and silver alike
    ShieldSilver = 11,
    ShieldGold = 12,
    ShieldPlatinum = 13,
};

struct StoryLines {
    int step;
    int variant;
    int count; // 1..3
    const char* lines[3];
};

extern const StoryLines storyLines[];
extern const int storyLinesCount;

// The entry for a page, or nullptr.
const StoryLines* FindStoryLines(int step, int variant);
