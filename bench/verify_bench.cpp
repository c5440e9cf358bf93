// SPDX-License-Identifier: MIT
// zentaris-bench --verify: a full score-attack round played and drawn off-screen as the
// runner plays it, then the replay it left verified without drawing, in this process and
// as the commands a server would run (the runner's --verify and zentaris-verify); the times
// side by side.
#include "verify_bench.h"

#include "bench_support.h"

#include "app/main_loop.h"
#include "base/data_paths.h"
#include "base/session_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "replay/replay_sim.h"
#include "replay/replay_state.h"
#include "replay/replay_store.h"
#include "round/round_state.h"
#include "round/steering.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct DrawnRound {
    int passes = 0;
    double wallUs = 0, cpuUs = 0;
    long liveSum = 0;
    bool timing = false;
    Clock::time_point start;
    double cpuStart = 0;
};

// Rests and sweeps of the dish, gentle enough for the amoeba to last until the time is up.
int Course(int pass) {
    static const int headings[] = {PadLeft, PadUp,           PadRight,
                                   PadDown, PadLeft | PadUp, PadRight | PadDown};
    return pass % 300 < 120 ? headings[pass / 300 % 6] : 0;
}

// The round as the setup's start leaves it, every level at 3.
void StartRound(void*) {
    LayOutRound(NewRandomSeed());
    StartSteering(SteerRecord);
    gSession.screenState = ScreenPlay;
}

bool BeforePass(unsigned pass, void* context) {
    DrawnRound& r = *static_cast<DrawnRound*>(context);
    if (gReplay.phase == ReplayStored || pass > 20000) return false; // the replay is written
    r.timing = gSession.screenState == ScreenPlay;
    PlatformSetKeys(r.timing ? Course(gSteering.pass) : 0, false);
    r.start = Clock::now();
    r.cpuStart = CpuMicros();
    return true;
}

void AfterPass(unsigned, void* context) {
    DrawnRound& r = *static_cast<DrawnRound*>(context);
    if (!r.timing) return;
    r.wallUs += Micros(r.start, Clock::now());
    r.cpuUs += CpuMicros() - r.cpuStart;
    r.passes += 1;
    r.liveSum += gRound.bacteriaAlive;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A verifier as a server runs it: a process of its own, start-up included. Its CPU time is
// the child's own (user and system), from wait4.
struct CommandCost {
    double wallMs = -1, cpuMs = -1;
};

CommandCost RunCommand(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back((char*)a.c_str());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    Clock::time_point t = Clock::now();
    pid_t pid;
    int status = -1;
    rusage usage{};
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0)
        wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&quiet);
    CommandCost c;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return c;
    c.wallMs = Micros(t, Clock::now()) / 1000;
    auto ms = [](const timeval& v) { return v.tv_sec * 1000.0 + v.tv_usec / 1000.0; };
    c.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return c;
}

void Line(const char* what, double wallUs, double cpuUs, int passes) {
    printf("  %-34s %8.1f ms wall %8.1f ms CPU  %7.4f ms a pass  %8.0f passes/s\n", what,
           wallUs / 1000, cpuUs / 1000, cpuUs / 1000 / passes, passes / (cpuUs / 1e6));
}

} // namespace

int RunVerifyBench(uint32_t seed) {
    char folder[] = "/tmp/zentaris-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        perror("zentaris-bench: no scratch folder");
        return 1;
    }
    SetReplayFolder(folder);
    ConfigureOffscreen(seed);
    DrawnRound drawn;
    LoopHooks hooks;
    hooks.started = StartRound;
    hooks.beforePass = BeforePass;
    hooks.afterPass = AfterPass;
    hooks.context = &drawn;
    if (RunGame(&hooks) != 0 || gReplay.phase != ReplayStored || !gReplay.file[0]) {
        fprintf(stderr, "zentaris-bench: the round left no replay\n");
        return 1;
    }
    const std::string file = std::string(folder) + "/" + gReplay.file;

    // The media kit has ended: the verifier runs on the null backend, as --verify does.
    static Replay replay;
    std::string error;
    if (!ReadReplayFile(file, replay, error)) {
        fprintf(stderr, "zentaris-bench: %s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    const std::string folderOfPrograms = ProgramFolder();
    const std::vector<std::string> commands[] = {
        {folderOfPrograms + "/zentaris-headless", "--verify", file},
        {folderOfPrograms + "/zentaris-verify", file}};
    std::vector<double> wall, cpu, commandWall[2], commandCpu[2];
    bool ok = true;
    for (int i = 0; i < 7; ++i) {
        Clock::time_point t = Clock::now();
        double c = CpuMicros();
        ok = VerifyReplay(replay).ok && ok;
        cpu.push_back(CpuMicros() - c);
        wall.push_back(Micros(t, Clock::now()));
        for (int k = 0; k < 2; ++k) {
            CommandCost cost = RunCommand(commands[k]);
            ok = cost.cpuMs >= 0 && ok;
            commandWall[k].push_back(cost.wallMs);
            commandCpu[k].push_back(cost.cpuMs);
        }
    }
    unlink(file.c_str());
    rmdir(folder);

    const ReplayResults& r = replay.results;
    printf("machine: %s\n", Machine().c_str());
    printf("round: %d passes (end reason %d), %.0f bacteria on average, %u0 points\n", r.passes,
           r.endReason, drawn.passes ? (double)drawn.liveSum / drawn.passes : 0.0, r.finalScore);
    Line("drawn off-screen (the runner)", drawn.wallUs, drawn.cpuUs, drawn.passes);
    Line("verified, median of 7", Median(wall), Median(cpu), r.passes);
    Line("verified, best of 7", *std::min_element(wall.begin(), wall.end()),
         *std::min_element(cpu.begin(), cpu.end()), r.passes);
    const char* names[] = {"zentaris-headless --verify FILE", "zentaris-verify FILE"};
    for (int k = 0; k < 2; ++k)
        printf("  %-34s %8.1f ms wall %8.1f ms CPU  (medians of 7, the process's start "
               "included)\n",
               names[k], Median(commandWall[k]), Median(commandCpu[k]));
    printf("verifying takes 1/%.0f of the drawing's CPU time in this process, 1/%.0f as "
           "zentaris-verify%s\n",
           drawn.cpuUs / Median(cpu), drawn.cpuUs / 1000 / Median(commandCpu[1]),
           ok ? "" : "; A REPLAY DID NOT VERIFY");
    return ok ? 0 : 1;
}
