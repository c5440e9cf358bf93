// SPDX-License-Identifier: MIT
// What the adviser says in English, row for row and line for line as adviserLines.
#pragma once

#include "setup/adviser_lines.h"

extern const char* const adviserLinesEnglish[AdviserRows][3];
