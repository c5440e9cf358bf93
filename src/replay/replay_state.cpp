// SPDX-License-Identifier: MIT
#include "replay/replay_state.h"

ReplayState gReplay;
