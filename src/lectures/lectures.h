// The research lectures.
#pragma once

extern int lecturePage; // 0 = topic menu has the input

void DrawTopicMenu();
