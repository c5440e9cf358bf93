// SPDX-License-Identifier: MIT
// The ranking, the story placement, the score file and the ranking entry.
#pragma once

#include "records/records_state.h"

// Scrambling of "score.zts". Keys up to 97 keep every stored letter number below 50000
// and the stored story result below 2^31 / 3.
constexpr int ScoreKeyMin = 3;
constexpr int ScoreKeyMax = 97;
constexpr int ScoreKeyOffset = 17;
constexpr int ScoreLetterAddend = 7;
constexpr int ScoreCheckModulus = 9973;
constexpr int TamperMark[3] = {204, 190, 178}; // ﾌｾｲ

// Read once at start-up. Written on leaving the ranking screen, and at shutdown when the
// ranking, the story placement or the draw speed differ from what was last read or written.
void ReadScoreFile();
void WriteScoreFile();
void SaveRecordsIfChanged();
// Removes the temporary files of a save that a killed run left; the number removed. Only
// where no other copy is running (the records folder's lock).
int RemoveScoreLeftovers();

// Ranking entry and the ranking screen.
void InsertRanking();
// One pass of the name entry: the held directions change the letter or the position.
void StepNameEntry();
void ResetNameEntry();
// The name being typed, each letter in its own colour, on its row of the table.
void DrawNameEntry();
void DrawRankingTable();

// The ranking screen's pass: the name entry, the table, then the keys that leave it.
void UpdateNameEntry();
void DrawRanking();
void UpdateRanking();

// The ranking screen's words, for the fit test.
struct BoxedWords;
extern const BoxedWords rankingTexts[];
extern const int rankingTextsCount;
