// SPDX-License-Identifier: MIT
// Every screen's list of words with the box it is drawn in, gathered for the suites that
// walk them all.
#pragma once

#include "app/pause.h"
#include "app/title_screen.h"
#include "base/words.h"
#include "records/records.h"
#include "research/research_state.h"
#include "round/round_state.h"
#include "scoring/scoring.h"
#include "setup/setup_screen.h"
#include "story/story_screen.h"

#include <vector>

namespace zt {

inline std::vector<BoxedWords> AllScreenTexts() {
    std::vector<BoxedWords> all;
    const struct {
        const BoxedWords* lists;
        int count;
    } screens[] = {
        {titleTexts, titleTextsCount},       {setupTexts, setupTextsCount},
        {panelTexts, panelTextsCount},       {tallyTexts, tallyTextsCount},
        {rankingTexts, rankingTextsCount},   {storyScreenTexts, storyScreenTextsCount},
        {researchTexts, researchTextsCount}, {helpTexts, helpTextsCount},
    };
    for (const auto& s : screens) all.insert(all.end(), s.lists, s.lists + s.count);
    return all;
}

} // namespace zt
