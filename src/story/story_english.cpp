// SPDX-License-Identifier: MIT
#include "story/story_english.h"

const EnglishAct storyEnglishActs[4] = {
    {storyPrologueEnglish, storyPrologueEnglishCount},
    {storyRoundsEnglish, storyRoundsEnglishCount},
    {storyFinalsEnglish, storyFinalsEnglishCount},
    {storyCeremonyEnglish, storyCeremonyEnglishCount},
};

bool RowHasWords(const ScriptStep& row) {
    // The end card's words are the screen's own, but they are read like a page's.
    return row.words[0] != nullptr || row.kind == StepEndCard;
}

const char* EnglishFor(const ScriptStep& row) {
    for (const EnglishAct& act : storyEnglishActs)
        for (int i = 0; i < act.count; ++i)
            if (act.pages[i].step == row.step && act.pages[i].when == row.when)
                return act.pages[i].text;
    return nullptr;
}
