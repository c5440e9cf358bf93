// The story as data: what every step is, which picture it shows and what it changes.
// The words of the pages live in story_lines.cpp; the engine in story_engine.cpp.
#pragma once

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

// The arguments of DrawStoryScene.
struct ScenePicture {
    int balloon, assistant, professor, guest, guestPose;
};

// Rows shared by a plain and a wide win.
constexpr int WonAny = 2;

struct ScriptStep {
    int step;
    int variant; // AnyResult, Lost, Won, WonWidely or WonAny
    StepKind kind;
    ScenePicture picture; // the page, or the outgoing picture of a scene change
    int lines;            // lines of text the page shows (tips on a defeat page)
    int scoreLine;        // 1..3: the line with the opponent's score, 0 none
    ScenePicture incoming;
    const char* background; // scene changes: the new background
    const char* music;      // scene changes and music cues: the new tune, or nullptr
    int match;              // opponent's turns and hand-offs: index into storyMatches
    bool blank;             // lose exits that leave without drawing
};

struct StoryMatch {
    int turnStep;    // the opponent's turn
    int handOffStep; // leaves for the setup screen
    int dice;        // opponentScore = dice x RandomUpTo(diceMax) + factor x continuesLeft + base
    int diceMax;
    int factor;
    int base;
    int resumeStep; // where a continue picks the match up again
    int lossCode;   // placement recorded as soon as the match begins
};

extern const StoryMatch storyMatches[5];
extern const ScriptStep storyScript[];
extern const int storyScriptCount;

// The row for a step under a match result (-1 lost, 0 won, 1 won widely), or nullptr.
const ScriptStep* FindScriptStep(int step, int result);

// The shield variant that award points earn (ShieldBronze..ShieldPlatinum).
int ShieldForPoints(int points);
