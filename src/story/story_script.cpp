// SPDX-License-Identifier: MIT
#include "story/story_script.h"

#include "base/story_steps.h"
#include "records/records_state.h"
#include "story/story_acts.h"

// Each row holds the steps of one match, then the numbers that make its opponent's score, then
// what a loss records and the rule. With no continues left the first row gives 41 plus twice the
// roll.
const StoryMatch storyMatches[5] = {
    // resume, turn, hand-off, defeat, lose exit; dice, die, factor, base; placement if lost
    {Round1ResumeStep, Round1TurnStep, Round1HandOffStep, Round1DefeatStep, Round1LoseExitStep, 2,
     4, 3, 41, StoryLostRound1, RuleNormal},
    {Round2ResumeStep, Round2TurnStep, Round2HandOffStep, Round2DefeatStep, Round2LoseExitStep, 2,
     3, 4, 81, StoryLostRound2, RuleDoubleWipeOut},
    {SemifinalResumeStep, SemifinalTurnStep, SemifinalHandOffStep, SemifinalDefeatStep,
     SemifinalLoseExitStep, 2, 3, 5, 60, StoryLostSemiFinal, RuleMinimumRF},
    {FinalResumeStep, FinalTurnStep, FinalHandOffStep, FinalDefeatStep, FinalLoseExitStep, 2, 3, 5,
     63, StoryLostFinal, RuleGreenOnly},
    {LastMatchResumeStep, LastMatchTurnStep, LastMatchHandOffStep, LastMatchDefeatStep,
     LastMatchLoseExitStep, 1, 4, 5, 92, StoryLostLastMatch, RuleNormal},
};

const ScriptAct storyActs[4] = {
    {storyPrologue, storyPrologueCount},
    {storyRounds, storyRoundsCount},
    {storyFinals, storyFinalsCount},
    {storyCeremony, storyCeremonyCount},
};

int LineCount(const ScriptStep& s) {
    // The bound is tested before the slot, so a row with all three lines filled never reads past
    // the array. A null ends the count, even if a later slot is filled.
    int n = 0;
    while (n < 3 && s.words[n]) ++n;
    return n;
}

// The highest threshold comes first, so 20 points earn silver and 21 gold; anything under 15, zero
// included, is bronze.
Shield ShieldForPoints(int points) {
    if (points >= 25) return ShieldPlatinum;
    if (points >= 21) return ShieldGold;
    if (points >= 15) return ShieldSilver;
    return ShieldBronze;
}

int ShieldPlacement(Shield shield) {
    // Indexed by Shield, so the codes must stay in that enum's order.
    const int codes[4] = {StoryWonBronze, StoryWonSilver, StoryWonGold, StoryWonPlatinum};
    return codes[shield];
}

const ScriptStep* FindScriptStep(int step, int matchResult, int storyTotal) {
    const unsigned outcome = matchResult < 0 ? OnLoss : matchResult == 0 ? OnWin : OnWideWin;
    // Works because the shield flags are consecutive bits in Shield's order: gold is 2, and bit 3
    // moved up by 2 is bit 5, OnGold.
    const unsigned shield = OnBronze << ShieldForPoints(storyTotal);
    const unsigned outcomes = OnLoss | OnAnyWin,
                   shields = OnBronze | OnSilver | OnGold | OnPlatinum;
    for (const ScriptAct& act : storyActs)
        for (int i = 0; i < act.count; ++i) {
            const ScriptStep& s = act.rows[i];
            if (s.step != step) continue;
            // Outcomes and shields are tested apart: a row naming both needs both to hold. The
            // first fitting row wins, so one that names none hides later rows of the same step.
            unsigned o = s.when & outcomes, sh = s.when & shields;
            if ((!o || (o & outcome)) && (!sh || (sh & shield))) return &s;
        }
    return nullptr;
}

const StoryMatch* MatchAt(int step) {
    for (const StoryMatch& m : storyMatches)
        if (m.turnStep == step || m.handOffStep == step) return &m;
    // A match's resume, defeat and lose exit steps are not looked up here.
    return nullptr;
}
