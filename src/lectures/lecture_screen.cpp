/*
 * Gives the topic menu and the research update empty bodies, so calling either has no effect.
 */
#include "app/session.h"
#include "lectures/lectures.h"

void DrawTopicMenu() {}
void UpdateResearch() {}
