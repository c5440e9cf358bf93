#include "round/round_state.h"

void StepBacteria() {}
