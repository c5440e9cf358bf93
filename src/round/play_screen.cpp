#include "app/session.h"
#include "round/round_state.h"

void UpdatePlay() {}
void DrawStatusPanel() {}
