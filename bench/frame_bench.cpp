// SPDX-License-Identifier: MIT
// zentaris-bench: how long one main-loop pass of a live round at full load takes, drawn
// off-screen into the back buffer, and how long the round's simulation alone takes.
//
//   zentaris-bench [--passes N] [--seed N]
//   zentaris-bench --verify [--seed N]   (verify_bench.cpp: a replay checked against drawing)
//
// Start-up is timed from the program's start to the first presented frame. The round is
// kept at full load between passes (free slots refilled, stamina and clock topped up)
// outside the timed part, while the amoeba sweeps the dish and eats.
#include "bench_support.h"
#include "verify_bench.h"

#include "app/main_loop.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "round/round_state.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Bench {
    Clock::time_point start;
    double startupMs = 0;
    int warmup = 300;
    int passes = 5000;
    std::vector<double> passUs, simUs, passCpuUs, simCpuUs;
    Clock::time_point passStart;
    double passCpuStart = 0;
    long liveSum = 0;
    std::mt19937 rng{12345};
};

// Refills every free slot with a bacterium somewhere in the dish, keeping the counts right.
void FillDish(Bench& b) {
    std::uniform_real_distribution<float> unit(-1, 1);
    for (Bacterium& s : gRound.bacteria) {
        if (s.age > 0) continue;
        float x, y;
        do {
            x = unit(b.rng) * 190;
            y = unit(b.rng) * 190;
        } while (x * x + y * y > 190 * 190);
        s = {310 + x, 240 + y, 1 + (int)(b.rng() % 200), 1 + (int)(b.rng() % 3)};
    }
    gRound.greenCount = gRound.redCount = gRound.blueCount = 0;
    for (const Bacterium& s : gRound.bacteria) {
        if (s.colour == 1)
            gRound.greenCount += 1;
        else if (s.colour == 2)
            gRound.redCount += 1;
        else
            gRound.blueCount += 1;
    }
}

// Keeps the round live and full without touching what a pass itself does.
void KeepLive(Bench& b, unsigned pass) {
    FillDish(b);
    if (gRound.amoebaStamina < 10) gRound.amoebaStamina = 16.5f;
    gRound.roundFrames = 0;
    // Sweep the dish: a new heading every 40 passes.
    static const int headings[] = {PadRight,         PadDown, PadLeft | PadDown,  PadUp,
                                   PadUp | PadRight, PadLeft, PadDown | PadRight, PadUp | PadLeft};
    PlatformSetKeys(headings[pass / 40 % 8], false);
}

void StartRound() {
    // What the setup's start leaves with every level at 3.
    gSession.screenState = ScreenPlay;
    gRound.growthPower = 16;
    gRound.poisonResistance = 1.0f;
    gRound.staminaMax = 22;
    gRound.amoebaFluidity = 1.5f;
    gRound.amoebaSpeed = 3.0f;
    gRound.amoebaStamina = 16.5f;
    gSetup.restPoints = 2;
}

bool BeforePass(unsigned pass, void* context) {
    Bench& b = *static_cast<Bench*>(context);
    unsigned last = 1 + b.warmup + b.passes;
    if (pass == 1) StartRound();
    if (pass >= 1 && pass < last) KeepLive(b, pass);
    if (pass == last) {
        // The simulation alone, on the same live round.
        for (int i = 0; i < b.passes; ++i) {
            KeepLive(b, pass + i);
            Clock::time_point t = Clock::now();
            double cpu = CpuMicros();
            StepBacteria();
            StepAmoeba();
            b.simCpuUs.push_back(CpuMicros() - cpu);
            b.simUs.push_back(Micros(t, Clock::now()));
        }
        return false;
    }
    b.passCpuStart = CpuMicros();
    b.passStart = Clock::now();
    return true;
}

void AfterPass(unsigned pass, void* context) {
    Bench& b = *static_cast<Bench*>(context);
    Clock::time_point now = Clock::now();
    double cpu = CpuMicros();
    if (pass == 0) b.startupMs = Micros(b.start, now) / 1000;
    if (pass > (unsigned)b.warmup) {
        b.passUs.push_back(Micros(b.passStart, now));
        b.passCpuUs.push_back(cpu - b.passCpuStart);
        b.liveSum += gRound.bacteriaAlive;
    }
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = (size_t)std::ceil(p * (double)v.size()) - 1;
    return v[std::min(i, v.size() - 1)];
}

} // namespace

int main(int argc, char** argv) {
    Bench bench;
    bench.start = Clock::now();
    uint32_t seed = 1;
    bool verify = false;
    for (int i = 1; i < argc; ++i) {
        const bool valued = i + 1 < argc;
        if (!strcmp(argv[i], "--verify"))
            verify = true;
        else if (valued && !strcmp(argv[i], "--passes"))
            bench.passes = std::max(1, atoi(argv[++i]));
        else if (valued && !strcmp(argv[i], "--seed"))
            seed = (uint32_t)strtoul(argv[++i], nullptr, 10);
        else {
            fprintf(stderr, "usage: zentaris-bench [--passes N] [--seed N] [--verify]\n");
            return 2;
        }
    }
    if (verify) return RunVerifyBench(seed);

    ConfigureOffscreen(seed);

    LoopHooks hooks;
    hooks.beforePass = BeforePass;
    hooks.afterPass = AfterPass;
    hooks.context = &bench;
    if (RunGame(&hooks) != 0) {
        fprintf(stderr, "zentaris-bench: the media kit did not start\n");
        return 1;
    }

    printf("machine: %s\n", Machine().c_str());
    printf("start-up to the first frame: %.1f ms\n", bench.startupMs);
    printf("live round, %zu passes, %.0f bacteria on average\n", bench.passUs.size(),
           bench.passUs.empty() ? 0.0 : (double)bench.liveSum / bench.passUs.size());
    auto report = [](const char* what, const std::vector<double>& us) {
        printf("  %s: median %.3f ms, 90th percentile %.3f ms, 99th percentile %.3f ms\n", what,
               Percentile(us, 0.5) / 1000, Percentile(us, 0.9) / 1000, Percentile(us, 0.99) / 1000);
    };
    report("whole pass (drawn off-screen)", bench.passUs);
    report("  its own CPU time", bench.passCpuUs);
    report("simulation (StepBacteria + StepAmoeba)", bench.simUs);
    report("  its own CPU time", bench.simCpuUs);
    return 0;
}
