/*
 * Defines the shared lecture page number, which starts on the topic menu.
 */
#include "lectures/lectures.h"

int lecturePage = 0;
