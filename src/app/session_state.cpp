/*
 * Holds the one shared session object, started from its member defaults.
 */
#include "app/session_state.h"

SessionState gSession;
