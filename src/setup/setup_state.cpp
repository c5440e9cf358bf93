#include "setup/setup_state.h"

int paramLevel[5];
int setupCursorY = 0;
int restPoints = 0;
int paramCode = 0;
int playMusicIndex = 0;
