/*
 * Starts with no entry pending and nothing inserted.
 */
#include "records/records.h"

RankEntry ranking[10];
int storyResult = 0;

int newRank = 11;
int namePos = 4;
int nameInputWait = 7;
unsigned int nameColour[3];
int lastRank = 11;
