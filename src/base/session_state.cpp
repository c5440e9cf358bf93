// SPDX-License-Identifier: MIT
#include "base/session_state.h"

// These calls only leave requests in gSession; a later screen named replaces an earlier one.
SessionState gSession;

void HandOver(ScreenCode next) {
    gSession.nextScreen = next;
}

void HandOverWithFreshRound(ScreenCode next) {
    gSession.nextScreen = next;
    gSession.freshRound = true;
}

void AskFreshRound() {
    gSession.freshRound = true;
}
