// SPDX-License-Identifier: MIT
#include "story/story_state.h"

StoryState gStory;
