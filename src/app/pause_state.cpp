#include "app/pause_state.h"

PauseState gPause;
