// SPDX-License-Identifier: MIT
// What the adviser says about the selected row of the setup screen.
#pragma once

// Row r is the start row (r = 0) or parameter r - 1; the start row has no reference line.
constexpr int AdviserRows = 6;
extern const char* const adviserLines[AdviserRows][3];
