// The two clocks. Frames are paced on a 60 Hz grid of our own, not the monitor's retrace,
// so the game runs at the same speed on every display; the virtual clock moves on the
// same grid without waiting, so runs never depend on how fast the machine is.
#include "platform/platform_internal.h"

#include <chrono>
#include <thread>

namespace plat {
namespace {

constexpr double TickExact = 1000000.0 / 60.0;

int64_t NextTick(int64_t nowUs) {
    // First tick of the 60 Hz grid at least 1 ms from now.
    int64_t k = (int64_t)((double)(nowUs + 1000) / TickExact);
    while ((int64_t)(k * TickExact) < nowUs + 1000) ++k;
    return (int64_t)(k * TickExact);
}

class RealClock : public Clock {
  public:
    int64_t NowMicros() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    }
    void AwaitFlip() override {
        int64_t target = NextTick(NowMicros()), now = NowMicros();
        if (target > now) std::this_thread::sleep_for(std::chrono::microseconds(target - now));
    }
    void Wait(int ms, Video& video) override {
        int64_t end = NowMicros() + (int64_t)ms * 1000;
        while (!closed) {
            video.PumpMessages(false);
            int64_t left = end - NowMicros();
            if (left <= 0) break;
            std::this_thread::sleep_for(std::chrono::microseconds(left < 5000 ? left : 5000));
        }
    }

  private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

class VirtualClock : public Clock {
  public:
    int64_t NowMicros() override { return micros; }
    void AwaitFlip() override { micros = NextTick(micros); }
    void Wait(int ms, Video&) override { micros += (int64_t)ms * 1000; }

  private:
    int64_t micros = 0;
};

} // namespace

std::unique_ptr<Clock> MakeRealClock() {
    return std::make_unique<RealClock>();
}
std::unique_ptr<Clock> MakeVirtualClock() {
    return std::make_unique<VirtualClock>();
}

} // namespace plat
