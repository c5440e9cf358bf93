// SPDX-License-Identifier: MIT
// Writing the script's rows: one builder per kind of step, and the four acts they fill.
// Only the act files and story_script.cpp include this.
//
// Who speaks: 博士 (calm, a little odd, "わし"), his assistant (lively, always "博士"),
// the host ヴァルデン伯爵 ("我輩", theatrical), and the four guests: ブルーノ (round 1),
// マルグリット (round 2), レオナール (semifinal, met at the residence), シルヴィア (final).
// Score pages print the opponent's score through their one "%d億"; no other line holds '%'.
#pragma once

#include "story/story_script.h"

extern const ScriptStep storyPrologue[], storyRounds[], storyFinals[], storyCeremony[];
extern const int storyPrologueCount, storyRoundsCount, storyFinalsCount, storyCeremonyCount;

namespace script {

// Up to three lines of a page.
struct Words {
    const char* lines[3];
};

constexpr ScriptStep Row(int step, unsigned when, StepKind kind, ScenePicture picture,
                         Words words = {}, int scoreLine = 0) {
    return {step,      when, kind,    picture, {words.lines[0], words.lines[1], words.lines[2]},
            scoreLine, Bare, nullptr, nullptr, false};
}

constexpr ScriptStep Exclamation(int step, ScenePicture picture, Words words) {
    return Row(step, 0, StepExclamation, picture, words);
}
constexpr ScriptStep Page(int step, ScenePicture picture, Words words) {
    return Row(step, 0, StepDialogue, picture, words);
}
// A page whose line `scoreLine` (1..3) prints the opponent's score.
constexpr ScriptStep ScorePage(int step, ScenePicture picture, int scoreLine, Words words) {
    return Row(step, 0, StepDialogue, picture, words, scoreLine);
}
constexpr ScriptStep Result(int step, unsigned when, ScenePicture picture, Words words) {
    return Row(step, when, StepResult, picture, words);
}
constexpr ScriptStep Defeat(int step, ScenePicture picture, Words tips) {
    return Row(step, OnLoss, StepDefeat, picture, tips);
}
constexpr ScriptStep LoseExit(int step) {
    ScriptStep s = Row(step, OnLoss, StepLoseExit, Bare);
    s.blank = true;
    return s;
}
// A lose exit that draws its picture before it leaves.
constexpr ScriptStep LoseExit(int step, ScenePicture picture) {
    return Row(step, OnLoss, StepLoseExit, picture);
}
constexpr ScriptStep Scene(int step, ScenePicture out, ScenePicture in, const char* background,
                           const char* music = nullptr) {
    ScriptStep s = Row(step, 0, StepSceneChange, out);
    s.incoming = in;
    s.background = background;
    s.music = music;
    return s;
}
constexpr ScriptStep OpponentTurn(int step, ScenePicture picture) {
    return Row(step, 0, StepOpponentTurn, picture);
}
constexpr ScriptStep HandOff(int step, ScenePicture picture) {
    return Row(step, 0, StepHandOff, picture);
}
constexpr ScriptStep SoundCue(int step, ScenePicture picture) {
    return Row(step, 0, StepSoundCue, picture);
}
constexpr ScriptStep MusicCue(int step, ScenePicture picture, const char* music) {
    ScriptStep s = Row(step, 0, StepMusicCue, picture);
    s.music = music;
    return s;
}
constexpr ScriptStep PassThrough(int step, ScenePicture picture) {
    return Row(step, 0, StepPassThrough, picture);
}
constexpr ScriptStep Award(int step, unsigned shields, ScenePicture picture, Words words) {
    return Row(step, shields, StepAward, picture, words);
}
constexpr ScriptStep ByPoints(int step, unsigned shields, ScenePicture picture, Words words) {
    return Row(step, shields, StepByPoints, picture, words);
}
constexpr ScriptStep Dim(int step, ScenePicture picture) {
    return Row(step, 0, StepDim, picture);
}
constexpr ScriptStep EndCard(int step, ScenePicture picture) {
    return Row(step, 0, StepEndCard, picture);
}
constexpr ScriptStep FinalFade(int step, ScenePicture picture) {
    return Row(step, 0, StepFinalFade, picture);
}

} // namespace script
