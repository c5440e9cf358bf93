#include "app/session.h"
#include "setup/setup_state.h"

void DrawSetupMenu() {}
void UpdateSetup() {}
