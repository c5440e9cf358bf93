#include "story/story_state.h"

int opponentScore = 0;
int matchResult = 0;
int storyFlag = 0;
