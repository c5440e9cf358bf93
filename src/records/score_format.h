// SPDX-License-Identifier: MIT
// The text of "score.zts": the ranking, the story placement and the draw speed as 83
// scrambled numbers on one unterminated line.
#pragma once

#include <string>

// The no-file records: ZZZ 900000000 down to QQQ 450000000, a story never played.
void FillDefaultRecords();

// The records as the file's text, each entry under a freshly drawn key.
std::string ScoreText();

enum class ScoreDecode {
    Clean,       // every number as written by the game
    EntryMarked, // the check holds, but a letter marked its entry
    Failed,      // damaged or failing the check: the table is refilled with marked entries
};
ScoreDecode ReadScoreText(const std::string& text);
