// SPDX-License-Identifier: MIT
#include "app/pause_state.h"

PauseState gPause;
