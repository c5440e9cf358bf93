/*
 * Looks up a page's lines by exact step and variant; AnyResult is matched as an ordinary value,
 * not a wildcard.
 */
#include "story/story_lines.h"

const StoryLines storyLines[] = {
    {2, AnyResult, 1, {"", nullptr, nullptr}},
};
const int storyLinesCount = sizeof storyLines / sizeof storyLines[0];

const StoryLines* FindStoryLines(int step, int variant) {
    for (int i = 0; i < storyLinesCount; ++i)
        if (storyLines[i].step == step && storyLines[i].variant == variant) return &storyLines[i];
    return nullptr;
}
