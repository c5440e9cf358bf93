// SPDX-License-Identifier: MIT
// Verifying a replay as a command: the round played again on the null backend, one JSON
// line on stdout, and the exit code. `zentaris-headless --verify` and `zentaris-verify`
// share it, so both print the same line.
#pragma once

#include "platform/platform_control.h"

#include <string>

// 0 when every hash and every claimed result holds, 1 when one does not, 2 when the file
// cannot be read (then also one line on stderr, after `program`).
int VerifyCommand(const char* program, const std::string& path, PlatformConfig config);
