// SPDX-License-Identifier: MIT
// The play screen: a round in progress.
#pragma once

// The play screen's pass: the backdrop as the frame begins, the round's step, then the
// bacteria, the status panel and the amoeba.
void DrawPlayBackdrop();
void UpdatePlay();
// Sounds what the round's last steps left in gRoundView.cues, in order, and hands over to
// the end screen when the round has ended.
void PlayRoundCues();
void DrawPlay();
