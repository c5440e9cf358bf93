#include "app/session.h"
#include "story/story_state.h"

void DrawStoryScene(int, int, int, int, int) {}
void DrawRetryPanel() {}
void UpdateStory() {}
