// SPDX-License-Identifier: MIT
// The null-only flavour of the platform, for programs that play rounds without showing
// them (the verifier): no SDL, no window, sound, pictures or fonts. Asked for a window or
// the off-screen drawing, it cannot start.
#include "platform/platform_internal.h"

#include <cstdio>

namespace plat {
namespace {

class NoDisplay : public Video {
  public:
    bool Open(const std::string&) override {
        fprintf(stderr, "zentaris: this program has no window and draws nothing\n");
        return false;
    }
    void Close() override {}
    void SetTitle(const std::string&) override {}
    void Present(const uint32_t*) override {}
    void PumpMessages() override {}
    bool Inactive() override { return false; }
    void SetShape(bool, int, int) override {}
    void GetShape(bool& f, int& w, int& h) override {
        f = false;
        w = h = 0;
    }
    void SetScaling(bool) override {}
};

} // namespace

Backends ChooseBackends(const PlatformConfig& config) {
    bool null = config.backend == PlatformBackend::Null;
    return {null ? MakeNoVideo() : std::make_unique<NoDisplay>(), MakeScriptInput(),
            MakeNullRenderer(), MakeNullAudio(),
            config.realtime ? MakeRealClock() : MakeVirtualClock()};
}

} // namespace plat
