// SPDX-License-Identifier: MIT
// The story in English: for every row of the script that shows words, one entry with the
// row's step and `when`, in the same order as the Japanese rows. A page is one string; the
// renderer wraps it by words inside the balloon, and "\n" is a deliberate break (a defeat
// page's two tips, one a line). A score page has one %s where the Japanese line has its %d:
// the opponent's score as an exact amount, "5,500,000,000", as every English amount.
//
// Who speaks, and how:
//   博士             the Professor: an old scholar, genial and a little odd ("Ho ho!",
//                    "my dear", "I daresay", "eh?"); never named otherwise
//   his assistant    unnamed, as in Japanese; lively, calls him "Professor"; the Count
//                    calls her "young lady"
//   ヴァルデン伯爵   Count Valden, the host: theatrical ("Behold!", "Wahahaha!")
//   ブルーノ         Bruno, round 1: brash, calls the Professor "gramps"
//   マルグリット     Marguerite, round 2: a refined lady ("Ohoho")
//   レオナール       Léonard, the semifinal: smooth, and secretly knew the rule
//   シルヴィア       Sylvia, the final: a young professor who trusts her calculations
#pragma once

#include "story/story_script.h"

struct EnglishPage {
    int step;
    unsigned when; // as the Japanese row's
    const char* text;
};

extern const EnglishPage storyPrologueEnglish[], storyRoundsEnglish[], storyFinalsEnglish[],
    storyCeremonyEnglish[];
extern const int storyPrologueEnglishCount, storyRoundsEnglishCount, storyFinalsEnglishCount,
    storyCeremonyEnglishCount;

// The English of one act, in the order of storyActs.
struct EnglishAct {
    const EnglishPage* pages;
    int count;
};
extern const EnglishAct storyEnglishActs[4];

// Whether a row shows words of its own (and so has an English page).
bool RowHasWords(const ScriptStep& row);

// The English page of a script row, or nullptr.
const char* EnglishFor(const ScriptStep& row);
