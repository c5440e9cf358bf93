// The story's bookkeeping shared with the round and the records.
#pragma once

extern int opponentScore; // units of 100,000,000 shown points
extern int matchResult;   // -1 lost, 0 won, 1 won by more than 20 units
extern int storyFlag;     // the retry panel owns this frame's key

void DrawStoryScene(int balloon, int assistantPose, int professorPose, int guest, int guestPose);
void DrawRetryPanel();
