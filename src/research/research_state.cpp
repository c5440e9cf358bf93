// SPDX-License-Identifier: MIT
#include "research/research_state.h"

ResearchState gResearch;
