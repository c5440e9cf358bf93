// The research lectures' state.
#pragma once

struct ResearchState {
    int lecturePage = 0; // 0 = the topic menu has the input
};

extern ResearchState gResearch;

// The research screen's pass: the topic menu is drawn, then its keys are read, then the
// page chosen is drawn and its keys turn it.
void DrawTopicMenu();
void UpdateResearch();
void DrawResearchPage();
void UpdateResearchPage();
