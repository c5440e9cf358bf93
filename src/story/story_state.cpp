#include "story/story_state.h"

StoryState gStory;
