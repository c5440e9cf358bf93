// SPDX-License-Identifier: MIT
// The lectures in English: every page of lecturePages as one string the renderer wraps by
// words inside the balloon, the topic labels, and the screen's own lines.
#pragma once

#include "research/lecture_pages.h"

struct EnglishLecturePage {
    int number; // as the Japanese page's
    const char* text;
};

extern const EnglishLecturePage lecturePagesEnglish[];
extern const int lecturePagesEnglishCount;

// Label and locked label of each topic, in the order of lectureTopics (nullptr: never locked).
extern const char* const lectureTopicsEnglish[LectureTopicCount][2];

extern const char* const lectureMenuPromptEnglish; // in the balloon under the topic menu
extern const char* const lectureFormulaEnglish;    // on the bar above the formula pages

// The English of the page with that number, or nullptr.
const char* EnglishLecture(int number);
