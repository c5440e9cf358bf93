// The two clocks. Frames are paced on a 60 Hz grid of our own, not the monitor's retrace,
// so the game runs at the same speed on every display; the virtual clock moves on the
// same grid without waiting, so runs never depend on how fast the machine is.
#include "platform/platform_internal.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace plat {
namespace {

constexpr double TickExact = 1000000.0 / 60.0;
constexpr int64_t VirtualDay = 1767225600; // 2026-01-01 00:00 UTC

int64_t NextTick(int64_t nowUs) {
    // First tick of the 60 Hz grid at least 1 ms from now.
    int64_t k = (int64_t)((double)(nowUs + 1000) / TickExact);
    while ((int64_t)(k * TickExact) < nowUs + 1000) ++k;
    return (int64_t)(k * TickExact);
}

// The game's time is the real time less the time spent paused, so its frames stay on their
// own grid across a pause and its timers lose nothing.
class RealClock : public Clock {
  public:
    int64_t NowMicros() override { return (paused ? pausedAt : Real()) - pausedFor; }
    int64_t UnixSeconds() override { return (int64_t)time(nullptr); }
    void AwaitFlip() override {
        int64_t now = paused ? Real() : NowMicros(), target = NextTick(now);
        std::this_thread::sleep_for(std::chrono::microseconds(target - now));
    }
    void Wait(int ms, Video& video) override {
        int64_t end = NowMicros() + (int64_t)ms * 1000;
        while (!closed) {
            video.PumpMessages();
            int64_t left = end - NowMicros();
            if (left <= 0) break;
            std::this_thread::sleep_for(std::chrono::microseconds(left < 5000 ? left : 5000));
        }
    }

    void Pause(bool p) override {
        if (p == paused) return;
        paused = p;
        if (paused)
            pausedAt = Real();
        else
            pausedFor += Real() - pausedAt;
    }

  private:
    int64_t Real() {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    }
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool paused = false;
    int64_t pausedAt = 0, pausedFor = 0;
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

std::unique_ptr<Clock> MakeRealClock() {
    return std::make_unique<RealClock>();
}
std::unique_ptr<Clock> MakeVirtualClock() {
    return std::make_unique<VirtualClock>();
}

} // namespace plat
