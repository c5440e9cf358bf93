// SPDX-License-Identifier: MIT
// What both benchmarks measure with and report about.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b);
// This thread's own CPU time: on a shared machine it leaves out the waits for other
// processes that the wall clock counts.
double CpuMicros();
// The CPU model, its cores and the load average, as the figures are read against them.
std::string Machine();
// The game off-screen with the seed, its media from the build beside the benchmark.
void ConfigureOffscreen(uint32_t seed);
