/*
 * Defines the plain session globals with their starting values; a drawSpeed of 2 is normal.
 */
#include "app/session.h"

int screenState = 0;
unsigned int frameCounter = 0;
int drawSpeed = 2;
int inputWait = 0;
int screenPage = 0;
int storyStep = 0;
int storyShortcutStep = 0;
int continuesLeft = 0;
int storyTotal = 0;
int menuCursorY = 0;
