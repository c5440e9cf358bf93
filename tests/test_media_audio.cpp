// SPDX-License-Identifier: MIT
// The sound effects and tunes the build makes: they decode, have fitting lengths and
// levels, the tunes are well-formed loops, and they are heard through the game's own
// playback (SDL's disk driver captures the mixed output).
#include "support/test_support.h"

#include "platform/platform.h"
#include "platform/platform_control.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks sound files in three ways: decoded to samples by SDL_mixer, read as MIDI data by a small
// parser, and recorded while the game's own playback functions run. The tables of effects and
// tunes drive most tests, and the level helpers turn samples into peak, RMS or decibel figures.
// ParseSmf turns a tune into notes, tempos and track ends, from which the loop and band checks
// work. The playback tests must set SDL's disk driver before media starts; they then mark byte
// positions in the growing capture file and judge the sound between those marks after playback has
// ended.
const std::string mediaDir = ZENTARIS_MEDIA_DIR;
const char* const soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int Rate = 44100;

struct EffectCase {
    const char* file;
    double minSeconds, maxSeconds;
};

// Cursor and click sounds stay under 0.2 s so held keys do not smear them.
const EffectCase effects[] = {
    {"soft-003.mp3", 0.8, 3.0},        {"loop2.mp3", 2.0, 8.0},     {"decide9.wav", 0.2, 1.0},
    {"se-013.mp3", 0.4, 1.5},          {"cursor31.wav", 0.02, 0.2}, {"cursor12.wav", 0.02, 0.2},
    {"status1.wav", 0.3, 1.2},         {"yooo.mp3", 0.8, 2.5},      {"buuu.wav", 0.25, 1.0},
    {"surroundings_10.mp3", 2.0, 6.0},
};

struct TuneCase {
    const char* file;
    double minSeconds;
};

// The play tunes run at least 40 s before they repeat.
const TuneCase tunes[] = {
    {"tamsp12.mid", 20}, {"tam-n14.mid", 20}, {"tamco05.mid", 20}, {"tamco02.mid", 20},
    {"tamsp07.mid", 40}, {"tamco06.mid", 40}, {"tamco01.mid", 40},
};

std::string MediaPath(const std::string& file) {
    return mediaDir + "/" + file;
}

// One file from either table is enough, so a partly built media folder runs the tests and fails on
// what is absent; a folder with none of them skips.
bool AnyAudioMedia() {
    for (const EffectCase& e : effects)
        if (zt::FileExists(MediaPath(e.file))) return true;
    for (const TuneCase& t : tunes)
        if (zt::FileExists(MediaPath(t.file))) return true;
    return false;
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave the helper and let the test body run on.
#define SKIP_WITHOUT_AUDIO_MEDIA()                                                                 \
    if (!AnyAudioMedia()) GTEST_SKIP() << "no sounds or tunes in " << mediaDir

// Decibels relative to 16-bit full scale: 32768 gives 0 and 23200 gives about -3. The floor of
// 1e-9 keeps digital silence at a finite, very low value instead of the logarithm of zero.
double Db(double amplitude) {
    return 20 * std::log10(std::max(amplitude, 1e-9) / 32768.0);
}

// Left and right samples are averaged together as one sequence; an empty span counts as silence
// rather than dividing by zero.
double Rms(const int16_t* s, size_t n) {
    if (n == 0) return 0;
    double acc = 0;
    for (size_t i = 0; i < n; ++i) acc += (double)s[i] * s[i];
    return std::sqrt(acc / n);
}

// Widening to int before taking the absolute value matters for -32768, whose magnitude does not
// fit in 16 bits.
int Peak(const int16_t* s, size_t n) {
    int peak = 0;
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs((int)s[i]));
    return peak;
}

// RMS of the loudest 50 ms: how loud an effect sounds, whatever its length.
double ShortTermLoudness(const int16_t* s, size_t n) {
    // Samples of both channels are interleaved, so 50 ms is 44100 * 2 / 20 = 4410 values. A
    // shorter effect is averaged over its own length and not diluted by silence it does not have.
    const size_t w = std::min(n, (size_t)(Rate * 2 / 20));
    double acc = 0, best = 0;
    for (size_t i = 0; i < n; ++i) {
        acc += (double)s[i] * s[i];
        // Slides the window: once it is full, the square that falls out is subtracted as the new
        // one is added, so the whole scan takes a single pass. The sums are whole numbers small
        // enough for a double to hold exactly, so no rounding error builds up.
        if (i >= w) acc -= (double)s[i - w] * s[i - w];
        best = std::max(best, acc);
    }
    // The lower bound of 1 covers an empty effect, where the window is zero.
    return std::sqrt(best / std::max<size_t>(w, 1));
}

// ---- a small Standard MIDI File reader ----------------------------------------------------

struct Note {
    int channel, key, velocity;
    // Ticks from the start of the track; off stays -1 until a matching note-off is read, which the
    // tunes test would then catch as off < on.
    long on, off;
};

// When error is not empty, the other fields hold just what was read before the fault, so callers
// check error first.
struct Smf {
    std::string error;
    int format = -1, division = 0, beatsPerBar = 4;
    std::vector<long> trackEnds;
    std::vector<std::pair<long, long>> tempos; // tick, microseconds per quarter
    std::vector<Note> notes;
    std::vector<int> hanging;         // keys still sounding at their track's end
    std::map<int, long> firstProgram; // channel -> tick of its first program change
};

struct Reader {
    const std::string& b;
    size_t p;
    bool Has(size_t n) const { return p + n <= b.size(); }
    // The bounds-checked at() throws past the end of the data; ParseSmf catches that as it does
    // its own errors, so truncated input becomes an error text and not a stray read.
    int U8() { return (unsigned char)b.at(p++); }
    long Big(int bytes) {
        long v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | U8();
        return v;
    }
    // Seven bits per byte, highest first, with the top bit meaning that another byte follows: 0x81
    // 0x48 gives 1 * 128 + 72 = 200.
    long Vlq() {
        long v = 0;
        for (int i = 0; i < 4; ++i) {
            int c = U8();
            v = v << 7 | (c & 0x7F);
            if (!(c & 0x80)) return v;
        }
        throw std::runtime_error("variable-length number longer than 4 bytes");
    }
};

Smf ParseSmf(const std::string& bytes) {
    Smf smf;
    try {
        Reader r{bytes, 0};
        if (bytes.compare(0, 4, "MThd") != 0) throw std::runtime_error("no MThd");
        r.p = 4;
        if (r.Big(4) != 6) throw std::runtime_error("header length");
        smf.format = (int)r.Big(2);
        int tracks = (int)r.Big(2);
        smf.division = (int)r.Big(2);
        // A set top bit would mean SMPTE frame timing, which the tick arithmetic here does not
        // handle. Zero is refused too, since SecondsAt divides by this value.
        if (smf.division <= 0 || smf.division & 0x8000) throw std::runtime_error("division");
        for (int t = 0; t < tracks; ++t) {
            if (!r.Has(8) || bytes.compare(r.p, 4, "MTrk") != 0) throw std::runtime_error("MTrk");
            r.p += 4;
            long length = r.Big(4);
            size_t end = r.p + length;
            if (end > bytes.size()) throw std::runtime_error("track runs past the file");
            long tick = 0;
            int status = 0;
            bool ended = false;
            // Holds indices into smf.notes, not pointers, because that vector may move its storage
            // as notes are added.
            std::map<std::pair<int, int>, std::vector<size_t>> open; // (channel, key) -> notes
            while (r.p < end) {
                if (ended) throw std::runtime_error("events after end of track");
                tick += r.Vlq();
                int c = r.U8();
                // A byte with the top bit set starts a new status. Otherwise it is already the
                // first data byte of an event that reuses the last status, so the reader steps
                // back and lets the event code below read it again.
                if (c & 0x80)
                    status = c;
                else if (!status)
                    throw std::runtime_error("running status without status");
                else
                    --r.p;
                if (status == 0xFF) {
                    int type = r.U8();
                    long len = r.Vlq();
                    if (!r.Has(len)) throw std::runtime_error("meta event past the file");
                    // The flag does not leave the loop at once: the event's length is still
                    // consumed below, and if bytes remain in the track the next pass reports them.
                    if (type == 0x2F) ended = true;
                    if (type == 0x51 && len == 3)
                        smf.tempos.push_back({tick, r.Big(3)});
                    else if (type == 0x58 && len >= 1)
                        smf.beatsPerBar = r.U8(), r.p += len - 1;
                    else
                        r.p += len;
                    // Meta and sysex events cancel running status, so a data byte straight after
                    // one is reported as an error.
                    status = 0;
                } else if (status == 0xF0 || status == 0xF7) {
                    // The right side is evaluated first under C++17, so the length bytes have been
                    // passed before the jump over the payload is added.
                    r.p += r.Vlq();
                    status = 0;
                } else {
                    int kind = status & 0xF0, ch = status & 0x0F;
                    // Program change and channel pressure carry one data byte; the other channel
                    // messages carry two. Reading the wrong number would shift all that follows in
                    // the track.
                    int a = r.U8(), v = (kind == 0xC0 || kind == 0xD0) ? 0 : r.U8();
                    if (kind == 0xC0 && !smf.firstProgram.count(ch)) smf.firstProgram[ch] = tick;
                    // A note-on with velocity 0 is a note-off by the MIDI standard, so it falls
                    // through to the next branch.
                    if (kind == 0x90 && v > 0) {
                        open[{ch, a}].push_back(smf.notes.size());
                        smf.notes.push_back({ch, a, v, tick, -1});
                    } else if (kind == 0x80 || kind == 0x90) {
                        auto& list = open[{ch, a}];
                        // A note-off with no open note is ignored. When the same key was struck
                        // twice, the earlier note is closed first: strikes at ticks 0 and 10 with
                        // offs at 20 and 30 give 0-20 and 10-30.
                        if (!list.empty()) {
                            smf.notes[list.front()].off = tick;
                            list.erase(list.begin());
                        }
                    }
                }
            }
            if (!ended) throw std::runtime_error("track without end-of-track");
            // Catches a last event that reads beyond the length the track declared, into the bytes
            // of whatever comes next.
            if (r.p != end) throw std::runtime_error("track length mismatch");
            // One entry for each note left open, so a key struck twice and never released appears
            // twice.
            for (auto& kv : open)
                for (size_t i = 0; i < kv.second.size(); ++i)
                    smf.hanging.push_back(kv.first.second);
            smf.trackEnds.push_back(tick);
        }
        if (r.p != bytes.size()) throw std::runtime_error("bytes after the last track");
    } catch (const std::exception& e) {
        smf.error = e.what();
    }
    return smf;
}

double SecondsAt(const Smf& smf, long tick) {
    std::vector<std::pair<long, long>> tempos = smf.tempos;
    // Tempos were gathered track by track, so they need not be in time order across tracks.
    std::sort(tempos.begin(), tempos.end());
    double seconds = 0;
    // Until the first tempo event the MIDI default applies: 500000 microseconds per quarter, or
    // 120 beats a minute.
    long at = 0, usPerQuarter = 500000;
    for (auto [t, us] : tempos) {
        if (t >= tick) break;
        seconds += (double)(t - at) * usPerQuarter / smf.division / 1e6;
        at = t;
        usPerQuarter = us;
    }
    return seconds + (double)(tick - at) * usPerQuarter / smf.division / 1e6;
}

// ---- decoding through SDL_mixer -----------------------------------------------------------

class MixerDecode : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // SDL reads the driver name when audio is initialised, so this has to come first; the
        // dummy driver lets the decoding tests run without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                 Mix_OpenAudio(Rate, AUDIO_S16SYS, 2, 1024) == 0;
        Mix_Init(MIX_INIT_MID | MIX_INIT_MP3);
        Mix_SetSoundFonts(soundFont);
    }
    static void TearDownTestSuite() {
        if (opened) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void SetUp() override {
        SKIP_WITHOUT_AUDIO_MEDIA();
        // A failure to open the device is reported here, for the test about to run, because the
        // suite set-up merely records it.
        ASSERT_TRUE(opened) << Mix_GetError();
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        // SDL_mixer converts loaded chunks to the device's format. The tests read chunk bytes as
        // 44100 Hz, 16-bit stereo, so any other format would make their lengths and levels
        // meaningless.
        ASSERT_EQ(freq, Rate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
    }
    static inline bool opened = false;
};

TEST_F(MixerDecode, EveryEffectDecodesWithFittingLengthAndLevel) {
    std::vector<std::pair<std::string, double>> loudness;
    for (const EffectCase& e : effects) {
        SCOPED_TRACE(e.file);
        Mix_Chunk* chunk = Mix_LoadWAV(MediaPath(e.file).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const int16_t* s = (const int16_t*)chunk->abuf;
        // A sample is 2 bytes and a frame has two of them: 88200 bytes are 44100 samples, or half
        // a second.
        size_t n = chunk->alen / 2;
        double seconds = (double)n / 2 / Rate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LT(seconds, e.maxSeconds);
        // Headroom (-3 dBFS), so an effect over the music does not drive the mix into clipping.
        EXPECT_LT(Peak(s, n), 23200) << "peak " << Db(Peak(s, n)) << " dBFS";
        double loud = Db(ShortTermLoudness(s, n));
        EXPECT_GT(loud, -30) << "too quiet to hear over the music";
        EXPECT_LT(loud, -12) << "drowns the music and the other effects";
        loudness.push_back({e.file, loud});
        Mix_FreeChunk(chunk);
    }
    // Levels that pass the fixed bounds can still be too far apart: -29 and -13 dB are each
    // accepted above, but their gap of 16 fails here.
    auto [quiet, loud] = std::minmax_element(loudness.begin(), loudness.end(),
                                             [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_LT(loud->second - quiet->second, 12)
        << loud->first << " against " << quiet->first << ": levels not matched";
}

TEST_F(MixerDecode, RankingLoopHasNoSeam) {
    // Played looped behind the ranking: no silent gap and no jump where it wraps.
    Mix_Chunk* chunk = Mix_LoadWAV(MediaPath("loop2.mp3").c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const int16_t* s = (const int16_t*)chunk->abuf;
    size_t frames = chunk->alen / 4;
    // An encoder's delay or padding left in would be a run of silence at either end.
    size_t edge = Rate / 200 * 2; // 5 ms of stereo samples
    // Makes sure the two edges, 440 samples each, lie inside the data and do not overlap.
    ASSERT_GT(frames * 2, 4 * edge);
    EXPECT_GT(Peak(s, edge), 30) << "silence at the start of the loop";
    EXPECT_GT(Peak(s + frames * 2 - edge, edge), 30) << "silence at the end of the loop";
    int maxStep = 0;
    // Compares a sample with the one two places back, the same channel in the previous frame. The
    // largest such step is the yardstick for the wrap, so a loud waveform is allowed a larger step
    // there than a soft one.
    for (size_t i = 2; i < frames * 2; ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 2]));
    EXPECT_LE(std::abs(s[0] - s[frames * 2 - 2]), maxStep) << "click where the loop wraps";
    Mix_FreeChunk(chunk);
}

TEST_F(MixerDecode, EveryTuneLoadsForPlayback) {
    for (const TuneCase& t : tunes) {
        SCOPED_TRACE(t.file);
        Mix_Music* music = Mix_LoadMUS(MediaPath(t.file).c_str());
        EXPECT_NE(music, nullptr) << Mix_GetError();
        if (music) Mix_FreeMusic(music);
    }
}

// ---- the tunes as MIDI files --------------------------------------------------------------

TEST(MediaAudio, AllSeventeenFilesAreBuilt) {
    SKIP_WITHOUT_AUDIO_MEDIA();
    for (const EffectCase& e : effects) EXPECT_TRUE(zt::FileExists(MediaPath(e.file))) << e.file;
    for (const TuneCase& t : tunes) EXPECT_TRUE(zt::FileExists(MediaPath(t.file))) << t.file;
}

TEST(MediaAudio, TunesAreCleanLoopsWithBandAndDrums) {
    SKIP_WITHOUT_AUDIO_MEDIA();
    std::set<std::vector<long>> fingerprints;
    for (const TuneCase& t : tunes) {
        SCOPED_TRACE(t.file);
        Smf smf = ParseSmf(zt::ReadFile(MediaPath(t.file)));
        ASSERT_EQ(smf.error, "");
        EXPECT_EQ(smf.format, 1);
        ASSERT_FALSE(smf.trackEnds.empty());
        ASSERT_FALSE(smf.tempos.empty());
        // The earliest tempo must sit at tick 0; otherwise the opening would be timed at the
        // default tempo.
        EXPECT_EQ(std::min_element(smf.tempos.begin(), smf.tempos.end())->first, 0);

        // The loop point: every track ends together, on a bar line, with nothing sounding.
        long end = smf.trackEnds.front();
        for (long e : smf.trackEnds) EXPECT_EQ(e, end);
        // A bar is ticks per quarter times beats per bar: with 480 and 4 that is 1920 ticks, so an
        // end at 38400 passes and one at 38880 is 480 ticks over.
        EXPECT_EQ(end % ((long)smf.division * smf.beatsPerBar), 0) << "loop ends mid-bar";
        EXPECT_TRUE(smf.hanging.empty()) << "a note still sounds at the end";
        for (const Note& n : smf.notes) {
            ASSERT_GE(n.off, n.on);
            ASSERT_LE(n.off, end);
            ASSERT_LT(n.on, end);
        }
        double seconds = SecondsAt(smf, end);
        EXPECT_GE(seconds, t.minSeconds);
        EXPECT_LE(seconds, 180);

        // A band: drums on channel 10 and at least three pitched parts, each with its
        // instrument set at the top so it is set again on every loop.
        std::map<int, std::set<int>> keysByChannel;
        for (const Note& n : smf.notes) keysByChannel[n.channel].insert(n.key);
        // Channels count from 0 in the file, so index 9 is channel 10. Two different keys are
        // asked for, so that a single repeated drum does not pass as a kit.
        EXPECT_GE(keysByChannel[9].size(), 2u) << "no drum kit";
        int pitched = 0;
        for (auto& [ch, keys] : keysByChannel) {
            if (ch == 9) continue;
            pitched += 1;
            EXPECT_TRUE(smf.firstProgram.count(ch) && smf.firstProgram[ch] == 0)
                << "channel " << ch + 1 << " has no instrument at the start";
        }
        EXPECT_GE(pitched, 3);

        // Each tune is its own: no two share their note data.
        std::vector<long> fingerprint;
        // Start ticks and keys alone make the fingerprint. Tunes that differ just in drums,
        // instruments, velocity or note length would still count as the same.
        for (const Note& n : smf.notes)
            if (n.channel != 9) fingerprint.insert(fingerprint.end(), {n.on, n.key});
        // The set's insert reports false when an equal fingerprint is already there.
        EXPECT_TRUE(fingerprints.insert(fingerprint).second) << "same notes as another tune";
    }
}

TEST(MediaAudio, MidiReaderRejectsBrokenFiles) {
    // The reader's own faults would hide the tunes' faults: it must notice a missing end.
    std::string header = std::string("MThd\0\0\0\6\0\1\0\1\1\xE0", 14);
    std::string noteOn("\0\x90\x3C\x64", 4), noteOff("\x60\x80\x3C\0", 4), eot("\0\xFF\x2F\0", 4);
    auto track = [](const std::string& body) {
        // The upper two length bytes are fixed at zero, which is enough for bodies up to 65535
        // bytes.
        std::string len = {0, 0, (char)(body.size() >> 8), (char)(body.size() & 0xFF)};
        return "MTrk" + len + body;
    };
    Smf good = ParseSmf(header + track(noteOn + noteOff + eot));
    EXPECT_EQ(good.error, "");
    ASSERT_EQ(good.notes.size(), 1u);
    // The note-off comes 0x60 = 96 ticks after a note-on at tick 0.
    EXPECT_EQ(good.notes[0].off, 0x60);
    EXPECT_TRUE(good.hanging.empty());

    EXPECT_NE(ParseSmf(header + track(noteOn + noteOff)).error, "");
    // A note never released is no format error; it shows up in hanging, which the tunes test
    // checks separately.
    EXPECT_EQ(ParseSmf(header + track(noteOn + eot)).hanging.size(), 1u);
    EXPECT_NE(ParseSmf(header + track(noteOn + eot + noteOff)).error, "");
}

// ---- heard through the game's playback ----------------------------------------------------

long FileSize(const std::string& path) {
    struct stat st;
    // A capture file that does not exist yet counts as empty, so waiting can begin before the
    // driver has created it.
    return stat(path.c_str(), &st) == 0 ? (long)st.st_size : 0;
}

constexpr long BytesPerSecond = Rate * 4; // S16 stereo

// Waits until the disk driver has written `seconds` more audio than `from` (bytes).
// The bound only keeps a stalled driver from hanging the suite.
long WaitCaptured(const std::string& path, long from, double seconds) {
    long want = from + (long)(seconds * BytesPerSecond);
    // At most 3000 waits of 10 ms, about 30 seconds. The size actually reached is returned, which
    // may be past the target, or short of it if the driver stalled, so the next phase is measured
    // from the true position.
    for (int i = 0; i < 3000 && FileSize(path) < want; ++i) SDL_Delay(10);
    return FileSize(path);
}

struct Capture {
    std::vector<int16_t> s;
    explicit Capture(const std::string& path) {
        std::string bytes = zt::ReadFile(path);
        s.resize(bytes.size() / 2);
        std::copy(bytes.begin(), bytes.begin() + s.size() * 2, (char*)s.data());
    }
    // Stereo samples of [from, to) bytes, pulled in by `margin` seconds on both sides
    // to allow for the mixer's and the file's buffers.
    std::pair<const int16_t*, size_t> Span(long from, long to, double margin = 0.12) const {
        // Rounded down to a multiple of 4 bytes, a whole stereo frame, so the margin does not swap
        // left and right.
        long m = (long)(margin * BytesPerSecond) & ~3L;
        // Byte positions become sample indices by halving. For bytes 0 to 70560 (0.4 s) the margin
        // is 21168 bytes, giving samples 10584 to 24696, or 0.16 s to judge.
        long a = (from + m) / 2, b = std::min<long>((to - m) / 2, (long)s.size());
        // A span shorter than both margins yields a count of zero; callers assert on it, since an
        // empty span would otherwise pass as silent.
        if (b <= a) return {s.data(), 0};
        return {s.data() + a, (size_t)(b - a)};
    }
};

class DiskAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_AUDIO_MEDIA();
        capture = dir / "capture.raw";
        // Must be in place before the test opens audio, as SDL picks its driver and output file at
        // that point.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        unsetenv("SDL_DISKAUDIODELAY"); // real-time pace
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    zt::TempDir dir;
    std::string capture;
};

TEST_F(DiskAudio, TitleMusicAndEffectsAreHeardOnlyWhilePlaying) {
    // From here the capture file grows in real time, and the byte positions taken below serve as
    // the timeline. Each wait must follow the play or stop call it measures.
    zt::StartMedia(0, mediaDir);
    int decide = LoadSound("media\\decide9.wav");
    int buzzer = LoadSound("media\\buuu.wav");
    int shout = LoadSound("media\\yooo.mp3");
    ASSERT_GT(decide, 0);
    ASSERT_GT(buzzer, 0);
    ASSERT_GT(shout, 0);

    long quietEnd = WaitCaptured(capture, 0, 0.4);
    PlayMusicFile("media\\tamsp12.mid", PlayLoop);
    long musicStart = FileSize(capture);
    long musicEnd = WaitCaptured(capture, musicStart, 1.6);
    StopMusicFile();
    long stopped = FileSize(capture);
    long afterMusic = WaitCaptured(capture, stopped, 0.4);
    PlaySound(decide, PlayBack, 1);
    long decideEnd = WaitCaptured(capture, afterMusic, 0.3);
    PlaySound(shout, PlayBack, 1);
    PlaySound(buzzer, PlayBack, 1); // two effects at once, as in a round's last frame
    long bothEnd = WaitCaptured(capture, decideEnd, 0.35);
    // Long enough for the shout to have finished: nothing may sound afterwards.
    long tail = WaitCaptured(capture, bothEnd, 1.8);
    long endOfCapture = WaitCaptured(capture, tail, 0.4);
    // Playback is shut down before the file is read, so the capture no longer grows while it is
    // judged.
    EndMedia();

    Capture c(capture);
    // Span cuts a range to the data present, so a capture much shorter than the measured positions
    // has to fail here rather than be judged on less sound.
    ASSERT_GE((long)c.s.size() * 2, endOfCapture - 8192);
    auto quiet = [&](long from, long to, const char* what) {
        auto [s, n] = c.Span(from, to);
        // An assertion inside this lambda leaves just the lambda; the later spans are still
        // checked.
        ASSERT_GT(n, 0u) << what;
        EXPECT_LE(Peak(s, n), 2) << what << " should be silent";
    };
    // Audible all along: every quarter second of the span on its own.
    auto heard = [&](long from, long to, const char* what) {
        auto [s, n] = c.Span(from, to);
        ASSERT_GT(n, 0u) << what;
        // 22050 samples, a quarter second of stereo. Separate windows reveal a dropout that one
        // average over the whole span could hide; the last window may be shorter.
        const size_t window = Rate / 4 * 2;
        for (size_t a = 0; a < n; a += window)
            EXPECT_GT(Db(Rms(s + a, std::min(window, n - a))), -40)
                << what << " not heard " << (double)a / 2 / Rate << " s in";
    };
    quiet(0, quietEnd, "before anything plays");
    heard(musicStart, musicEnd, "title music");
    quiet(stopped, afterMusic, "after the music stopped");
    heard(afterMusic, decideEnd, "decision chime");
    heard(decideEnd, bothEnd, "shout and buzzer");
    quiet(tail, endOfCapture, "after the effects ended");
    // Looks at the whole capture, including the stretch where two effects overlap; a sample at
    // either limit of the 16-bit range fails.
    EXPECT_LT(Peak(c.s.data(), c.s.size()), 32767) << "the mix clips";
}

TEST_F(DiskAudio, RunnerStartsTheTitleMusic) {
    // The runner plays the title tune at start-up; the last stretch before it shuts down
    // must carry music.
    zt::TempDir work;
    ASSERT_EQ(zt::RunHeadless({"--dir", work.path, "--realtime", "--frames", "90"}), 0);
    Capture c(capture);
    long bytes = (long)c.s.size() * 2;
    ASSERT_GT(bytes, BytesPerSecond);
    // The last half second, less the 0.12 s margin at both ends, leaves about 0.26 s to measure.
    auto [s, n] = c.Span(bytes - BytesPerSecond / 2, bytes);
    ASSERT_GT(n, 0u);
    EXPECT_GT(Db(Rms(s, n)), -40);
}

} // namespace
