// SPDX-License-Identifier: MIT
// Story steps that code tests or sets, by name. The script (story_script.h) numbers every
// step; these are the ones other code needs to recognise.
#pragma once

constexpr int StoryOffStep = 0;     // no story running
constexpr int StoryConfirmStep = 1; // the title menu's confirmation box is open
constexpr int PrologueStep = 2;     // where the first story of a run begins
constexpr int CheckpointStep = 52;  // where later stories begin, left by every way out
constexpr int LeaveStep = 300;      // at or above it the story is left at the end of the pass

// The five matches: the resume step a continue goes back to, the opponent's turn, the
// hand-off to the setup screen, the defeat page and the lose exit after it.
constexpr int Round1ResumeStep = CheckpointStep, Round1TurnStep = 59, Round1HandOffStep = 62,
              Round1DefeatStep = 66, Round1LoseExitStep = 67;
constexpr int Round2ResumeStep = 74, Round2TurnStep = 80, Round2HandOffStep = 83,
              Round2DefeatStep = 86, Round2LoseExitStep = 87;
constexpr int SemifinalResumeStep = 93, SemifinalTurnStep = 103, SemifinalHandOffStep = 109,
              SemifinalDefeatStep = 112, SemifinalLoseExitStep = 113;
constexpr int FinalResumeStep = 121, FinalTurnStep = 131, FinalHandOffStep = 135,
              FinalDefeatStep = 139, FinalLoseExitStep = 140;
constexpr int LastMatchResumeStep = 141, LastMatchTurnStep = 152, LastMatchHandOffStep = 155,
              LastMatchDefeatStep = 158, LastMatchLoseExitStep = 159;

// A match that hands back at or after this step resumes the host's tune instead of the hall's.
constexpr int HostTuneStep = FinalLoseExitStep;

// The award ceremony and the ending.
constexpr int AwardStep = 172;           // the host names the shield
constexpr int AssistantShieldStep = 174; // the assistant's words on her shield
constexpr int ProfessorShieldStep = 175; // the professor's, the same for bronze and silver
constexpr int DimStep = 191, EndCardStep = 192, FinalFadeStep = 193;
