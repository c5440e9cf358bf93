// SPDX-License-Identifier: MIT
// Every score-attack round and every story match round is written down as it is played,
// and filed as a replay once its tally is added up.
#pragma once

// Screen pieces: after each pass of the play screen; last on the end screens (the tally is
// complete, or the result has just been filed into the ranking).
void NoteRoundPass();
void NoteRoundEnd();
// After the ranking's name entry: true once, when the name of a ranked run has just been
// finished and written into its replay.
bool NoteRankingName();

// At shutdown: a round whose tally was not waited for is added up and filed, and a name
// still being typed goes into its replay as it stands.
void FinishReplays();
