// SPDX-License-Identifier: MIT
// The game state as one JSON object: every named global under its own name.
#pragma once

#include <cstdio>

void WriteStateJson(FILE* out);
