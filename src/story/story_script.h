// SPDX-License-Identifier: MIT
// The story as data: what every step is, the picture it shows and the words it says, one
// row per step and variant. The rows are written act by act in story_prologue.cpp,
// story_rounds.cpp, story_finals.cpp and story_ceremony.cpp; story_screen.cpp plays them.
#pragma once

#include "story/story_picture.h"

enum StepKind {
    StepExclamation, // the opening shout in its small balloon
    StepDialogue,    // a page turned by the player
    StepSceneChange, // fade out, new background (and music), fade in; advances by itself
    StepSoundCue,    // applause; advances by itself
    StepMusicCue,    // a new tune; advances by itself
    StepPassThrough, // an empty stage; advances by itself
    StepOpponentTurn,
    StepHandOff,
    StepResult,   // a page chosen by the match result
    StepDefeat,   // "YOU LOST", the retry panel and two tips
    StepLoseExit, // leaves the story after a lost match
    StepAward,    // the shield named by the award points
    StepByPoints, // a page whose lines follow the shield
    StepDim,
    StepEndCard,
    StepFinalFade,
};

// Which rows of a step apply: a row names the match outcomes, or the shields, it is for;
// a row that names none applies always.
enum : unsigned {
    OnLoss = 1u << 0,
    OnWin = 1u << 1,
    OnWideWin = 1u << 2, // by more than 20 units
    OnBronze = 1u << 3,
    OnSilver = 1u << 4,
    OnGold = 1u << 5,
    OnPlatinum = 1u << 6,
};
constexpr unsigned OnAnyWin = OnWin | OnWideWin;

struct ScriptStep {
    int step;
    unsigned when; // outcomes and shields the row is for, 0 for always
    StepKind kind;
    ScenePicture picture; // the page, or the outgoing picture of a scene change
    const char* words[3]; // the page's lines, as many as it shows; the tips on a defeat page
    int scoreLine;        // 1..3: the line with the opponent's score, 0 none
    ScenePicture incoming;
    const char* background; // scene changes: the new background
    const char* music;      // scene changes and music cues: the new tune, or nullptr
    bool blank;             // lose exits that leave without drawing
};

// How many lines the row's page shows.
int LineCount(const ScriptStep& s);

// The rows of one act, in step order.
struct ScriptAct {
    const ScriptStep* rows;
    int count;
};
extern const ScriptAct storyActs[4];

enum Shield { ShieldBronze, ShieldSilver, ShieldGold, ShieldPlatinum };

// The shield that award points earn, and the placement it records.
Shield ShieldForPoints(int points);
int ShieldPlacement(Shield shield);

// The row for a step under a match result (-1 lost, 0 won, 1 won widely) and the award
// points so far, or nullptr.
const ScriptStep* FindScriptStep(int step, int matchResult, int storyTotal);

// The rules the matches are played under. Only the semifinal's is set by the story; the
// round and the tally recognise the others by the match's steps.
enum MatchRule { RuleNormal, RuleDoubleWipeOut, RuleMinimumRF, RuleGreenOnly };

struct StoryMatch {
    int resumeStep, turnStep, handOffStep, defeatStep, loseExitStep; // see story_steps.h
    int dice; // opponentScore = dice x RandomUpTo(diceMax) + factor x continuesLeft + base
    int diceMax;
    int factor;
    int base;
    int lossCode; // placement recorded as soon as the match begins
    MatchRule rule;
};

extern const StoryMatch storyMatches[5];

// The match whose opponent's turn or hand-off is `step`, or nullptr.
const StoryMatch* MatchAt(int step);
