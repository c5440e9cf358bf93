#include "research/research_state.h"

ResearchState gResearch;
