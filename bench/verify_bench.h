// SPDX-License-Identifier: MIT
// zentaris-bench --verify: a full round drawn off-screen beside its replay verified.
#pragma once

#include <cstdint>

int RunVerifyBench(uint32_t seed);
