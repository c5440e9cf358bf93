// Kept apart from the main loop: the tally calls it when a watched round ends, and a program
// that plays rounds without the loop (the verifier) must not link the loop and its board.
#include "app/main_loop.h"

#include "app/session_state.h"
#include "records/records.h"
#include "round/round_state.h"
#include "setup/setup_state.h"

void ResetForNextRound() {
    ResetRound();
    ResetNameEntry();
    ResetSetupCursor();
    gSession.inputWait = 0;
}
