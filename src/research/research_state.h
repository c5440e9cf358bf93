// SPDX-License-Identifier: MIT
// The research lectures' state.
#pragma once

#include "base/words.h"
#include "research/lecture_pages.h"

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

// Where a lecture page's words go: the balloon from the speaker's side, three lines.
struct LectureBox {
    int x;
    TextBox box;
    int lines;
};
LectureBox LecturePageBox(const LecturePage& page);
// The screen's own words (the topic labels, the prompt, the formula), for the fit test.
extern const BoxedWords researchTexts[];
extern const int researchTextsCount;
extern const TextBox lectureTopicBox; // every topic label, locked or not, centred in it
