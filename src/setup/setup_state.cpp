/*
 * Defines the shared gSetup, whose levels start at 0, below their working range of 1 to 5.
 */
#include "setup/setup_state.h"

SetupState gSetup;
