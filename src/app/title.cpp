/*
 * Gives UpdateTitle an empty body, so calling it changes nothing.
 */
#include "app/session.h"

void UpdateTitle() {}
