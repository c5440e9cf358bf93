/*
 * Defines the single research state, its page set by the struct's own initializer.
 */
#include "lectures/research_state.h"

ResearchState gResearch;
