// zentaris-bench --verify: a full score-attack round played and drawn off-screen as the
// runner plays it, then the replay it left verified without drawing, in this process and
// as the command a server would run; the times side by side.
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

// The verifier as a server runs it: a process of its own, start-up included.
double CommandMillis(const std::string& replay) {
    const std::string runner = ProgramFolder() + "/zentaris-headless";
    char* argv[] = {(char*)runner.c_str(), (char*)"--verify", (char*)replay.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    Clock::time_point t = Clock::now();
    pid_t pid;
    int status = -1;
    if (posix_spawn(&pid, runner.c_str(), &quiet, nullptr, argv, environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&quiet);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Micros(t, Clock::now()) / 1000 : -1;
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
    std::vector<double> wall, cpu, command;
    bool ok = true;
    for (int i = 0; i < 7; ++i) {
        Clock::time_point t = Clock::now();
        double c = CpuMicros();
        ok = VerifyReplay(replay).ok && ok;
        cpu.push_back(CpuMicros() - c);
        wall.push_back(Micros(t, Clock::now()));
        command.push_back(CommandMillis(file));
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
    printf("  %-34s %8.1f ms wall (median of 7, the process's start included)\n",
           "zentaris-headless --verify FILE", Median(command));
    printf("verifying takes 1/%.0f of the drawing's CPU time%s\n", drawn.cpuUs / Median(cpu),
           ok ? "" : "; THE REPLAY DID NOT VERIFY");
    return ok ? 0 : 1;
}
