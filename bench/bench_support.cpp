// SPDX-License-Identifier: MIT
#include "bench_support.h"

#include "base/data_paths.h"
#include "platform/platform_control.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

// Gives the benchmarks their wall and thread CPU clocks in microseconds, a one-line description of
// the machine, and a seeded off-screen platform set-up.
double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

double CpuMicros() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Both parts become microseconds: 2 s and 500 ns give 2000000.5.
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

std::string Machine() {
    FILE* f = fopen("/proc/cpuinfo", "r");
    std::string model = "unknown CPU";
    if (f) {
        char line[512];
        while (fgets(line, sizeof line, f)) {
            if (strncmp(line, "model name", 10) == 0) {
                const char* colon = strchr(line, ':');
                // Skips the colon and the space after it; a line without a colon leaves "unknown
                // CPU" standing.
                if (colon) model = colon + 2;
                // Drops the newline fgets keeps. If nothing but blanks is left, npos + 1 wraps to
                // 0 and the whole string goes.
                model.erase(model.find_last_not_of("\n ") + 1);
                break;
            }
        }
        fclose(f);
    }
    std::string load;
    if (FILE* l = fopen("/proc/loadavg", "r")) {
        char buf[64] = "";
        if (fgets(buf, sizeof buf, l))
            load = std::string(buf).substr(0, std::string(buf).find(' '));
        fclose(l);
    }
    // Other processes on the machine show in the 99th percentile; the load says how many.
    return model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores, load " + load;
}

void ConfigureOffscreen(uint32_t seed) {
    PlatformConfig config;
    config.backend = PlatformBackend::Offscreen;
    config.seeded = true;
    config.seed = seed;
    // A readable media folder in the working directory wins, leaving mediaRoot at its default;
    // otherwise the one beside the program is used.
    if (access("media", R_OK) != 0) config.mediaRoot = ProgramFolder() + "/media";
    PlatformConfigure(config);
}
