#include "app/session.h"
#include "scoring/scoring.h"

void UpdateDryUp() {}
void UpdateNiceGame() {}
void DrawFinalTally() {}
