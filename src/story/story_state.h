// Story progress: where the script stands, the continues and the current match.
#pragma once

struct StoryState {
    int storyStep = 0;         // 0 outside the story, 1 title confirmation, 2.. script position
    int storyShortcutStep = 0; // where a later story start resumes; never saved
    int continuesLeft = 0;
    int storyTotal = 0;    // award points
    int opponentScore = 0; // units of 100,000,000 shown points
    int matchResult = 0;   // -1 lost, 0 won, 1 won by more than 20 units
    int storyFlag = 0;     // the retry panel owns this frame's key
};

extern StoryState gStory;

void DrawStoryScene(int balloon, int assistantPose, int professorPose, int guest, int guestPose);
void DrawRetryPanel();
void UpdateStory();
