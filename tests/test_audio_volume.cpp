// SPDX-License-Identifier: MIT
// The volume settings scale what is heard: the runner's mix captured by SDL's disk audio
// driver (44.1 kHz, 16-bit, stereo, written in real time) at different settings.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t Rate = 44100;

// The mix of a short real-time run from the title at these volumes (0..10).
std::vector<int16_t> Capture(int music, int effects, const std::string& keys) {
    zt::TempDir dir;
    zt::PrepareMedia(dir);
    zt::WriteFile(dir / "settings.ini", "music_volume = " + std::to_string(music) +
                                            "\neffects_volume = " + std::to_string(effects) + "\n");
    std::string raw = dir / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    int code = zt::RunHeadless(
        {"--dir", dir.path, "--realtime", "--frames", "36", "--keys", zt::KeyScript(dir, keys)});
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_EQ(code, 0);
    std::string bytes = zt::ReadFile(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The first sound: `length` samples from the first one clearly above silence (the synthesiser
// dithers its silence by one step).
std::vector<int16_t> FromFirstSound(const std::vector<int16_t>& s, size_t length) {
    size_t i = 0;
    while (i < s.size() && std::abs((int)s[i]) < 64) ++i;
    i &= ~(size_t)1; // a whole stereo frame
    if (s.size() - i < length) return {};
    return std::vector<int16_t>(s.begin() + (long)i, s.begin() + (long)(i + length));
}

double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += (double)v * v;
    return s.empty() ? 0 : std::sqrt(sum / (double)s.size());
}

int Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs((int)v));
    return peak;
}

TEST(AudioVolume, MusicAndEffectsScaleByTheirSettings) {
    if (!zt::FileExists(std::string(ZENTARIS_MEDIA_DIR) + "/tamsp12.mid") ||
        !zt::FileExists("/usr/share/sounds/sf2/TimGM6mb.sf2"))
        GTEST_SKIP() << "needs the built music and the General MIDI sound font";

    // The title tune, the same stretch of it at full and at half volume.
    const size_t half = Rate; // half a second of stereo samples
    std::vector<int16_t> full = FromFirstSound(Capture(10, 0, ""), half);
    std::vector<int16_t> halved = FromFirstSound(Capture(5, 0, ""), half);
    ASSERT_FALSE(full.empty());
    ASSERT_FALSE(halved.empty());
    EXPECT_GT(Rms(full), 300);
    EXPECT_NEAR(Rms(halved) / Rms(full), 0.5, 0.03);

    // With the music off, the draw-speed toggle's effect is the only sound.
    const std::string toggle = "0-18 D\n19-30 R\n";
    std::vector<int16_t> loud = Capture(0, 10, toggle), soft = Capture(0, 3, toggle);
    std::vector<int16_t> a = FromFirstSound(loud, Rate / 10), b = FromFirstSound(soft, Rate / 10);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR((double)Peak(b) / Peak(a), 0.3, 0.02);
    EXPECT_NEAR(Rms(b) / Rms(a), 0.3, 0.02);
}

} // namespace
