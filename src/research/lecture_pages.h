// SPDX-License-Identifier: MIT
// The research lectures as data: the topics and every page of their dialogue.
#pragma once

#include "base/poses.h"

#include <cstdint>

enum LectureSpeaker { Professor, Assistant };

struct LecturePage {
    int number;
    LectureSpeaker speaker;
    ProfessorPose professor; // over the professor's portrait
    AssistantPose assistant; // over the assistant's portrait
    const char* lines[3];    // nullptr after the last line
};

struct LectureTopic {
    const char* label;
    const char* lockedLabel; // nullptr: always open
    uint32_t unlockScore;    // best stored score (tens of points) that opens it
    int firstPage, lastPage;
};

constexpr int LectureTopicCount = 7;
extern const LectureTopic lectureTopics[LectureTopicCount];
extern const LecturePage lecturePages[];
extern const int lecturePageCount;

// The page with that number, or nullptr when it is no lecture page.
const LecturePage* FindLecturePage(int number);
// The topic whose pages include that number, or -1.
int LectureTopicOfPage(int number);
