// SPDX-License-Identifier: MIT
// The two clocks. Frames are paced on a 60 Hz grid of our own, not the monitor's retrace,
// so the game runs at the same speed on every display; the virtual clock moves on the
// same grid without waiting, so runs never depend on how fast the machine is.
#include "platform/platform_internal.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace plat {
namespace {

constexpr double TickExact = 1000000.0 / 60.0;
constexpr int64_t VirtualDay = 1767225600; // 2026-01-01 00:00 UTC

// nanosleep rather than std::this_thread: the WebAssembly C++ library has no threads.
void SleepMicros(int64_t us) {
    if (us <= 0) return;
    timespec t{(time_t)(us / 1000000), (long)(us % 1000000 * 1000)};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {}
}

class RealClock : public PausingClock {
  public:
    int64_t UnixSeconds() override { return (int64_t)time(nullptr); }
    void AwaitFlip() override {
        int64_t now = paused ? Real() : NowMicros(), target = NextTick(now);
        SleepMicros(target - now);
    }
    void Wait(int ms, Video& video) override {
        int64_t end = NowMicros() + (int64_t)ms * 1000;
        while (!closed) {
            video.PumpMessages();
            int64_t left = end - NowMicros();
            if (left <= 0) break;
            SleepMicros(left < 5000 ? left : 5000);
        }
    }

  private:
    int64_t Real() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    }
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Paused, it does not move at all: the paused frames take no time of the game's.
class VirtualClock : public Clock {
  public:
    int64_t NowMicros() override { return micros; }
    int64_t UnixSeconds() override { return VirtualDay + micros / 1000000; }
    void AwaitFlip() override {
        if (!paused) micros = NextTick(micros);
    }
    void Wait(int ms, Video&) override { micros += (int64_t)ms * 1000; }
    void Pause(bool p) override { paused = p; }

  private:
    int64_t micros = 0;
    bool paused = false;
};

} // namespace

int64_t NextTick(int64_t nowUs) {
    // First tick of the 60 Hz grid at least 1 ms from now.
    int64_t k = (int64_t)((double)(nowUs + 1000) / TickExact);
    while ((int64_t)(k * TickExact) < nowUs + 1000) ++k;
    return (int64_t)(k * TickExact);
}

std::unique_ptr<Clock> MakeRealClock() {
    return std::make_unique<RealClock>();
}
std::unique_ptr<Clock> MakeVirtualClock() {
    return std::make_unique<VirtualClock>();
}

} // namespace plat
