// The research lectures' state.
#pragma once

struct ResearchState {
    int lecturePage = 0; // 0 = the topic menu has the input
};

extern ResearchState gResearch;

void DrawTopicMenu();
