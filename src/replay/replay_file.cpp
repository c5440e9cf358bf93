// SPDX-License-Identifier: MIT
#include "replay/replay_file.h"

#include "base/atomic_file.h"
#include "story/story_script.h"

#include <cstring>

namespace {

// Packs a Replay into little-endian bytes and unpacks such bytes again, refusing those that break
// the format or the game's rules. EncodeReplay writes the fixed fields, the directions as runs and
// the hashes through a Writer, then a CRC over all of it. DecodeReplay takes the same order
// through a bounds-checked Reader: first the sizes, then the checksum, then the values. It fills a
// local Replay, so the caller's copy changes only on success. A change to the field order has to
// be made in both.
const uint8_t Magic[4] = {'Z', 'T', 'R', 'P'};
// Up to and including the byte count of the runs: mark 4, versions 4, seed 8, levels 5, name flag
// and letters 4, end reason 1, story step 2, date 8, five results 20, passes 2, run bytes 2.
constexpr size_t HeaderBytes = 60;
constexpr int LongRun = 15; // a run's high nibble when its length follows in two bytes

struct Writer {
    std::vector<uint8_t> out;
    void U8(unsigned v) { out.push_back((uint8_t)v); }
    void U16(unsigned v) { Le(v, 2); }
    void U32(uint32_t v) { Le(v, 4); }
    void U64(uint64_t v) { Le(v, 8); }
    void Le(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back((uint8_t)(v >> (8 * i)));
    }
};

// Reads only inside [data, data + size); every read past the end marks the reader failed.
struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    bool failed = false;
    uint64_t Le(int bytes) {
        // `at` never exceeds `size`, so the subtraction cannot wrap. A failed read moves to the
        // end, so later reads fail too and a caller may read several fields before testing
        // `failed` once.
        if (size - at < (size_t)bytes) {
            failed = true;
            at = size;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= (uint64_t)data[at + i] << (8 * i);
        at += bytes;
        return v;
    }
    unsigned U8() { return (unsigned)Le(1); }
    unsigned U16() { return (unsigned)Le(2); }
    uint32_t U32() { return (uint32_t)Le(4); }
    uint64_t U64() { return Le(8); }
};

bool Fail(std::string& error, const std::string& message) {
    error = message;
    return false;
}

bool NameLetter(int c) {
    return (c >= 'A' && c <= 'Z') || c == 165; // 165: the middle dot
}

bool MatchStep(int step) {
    if (step == 0) return true;
    for (const StoryMatch& m : storyMatches)
        if (m.handOffStep == step) return true;
    return false;
}

// One byte holds a run: the direction bits in the low nibble, the length less one in the high
// nibble. 15 passes of right (4) give E4; 16 passes give F4 10 00, the length itself in two bytes.
// The bits must stay below 16 or they would spill into the length.
void WriteRuns(Writer& w, const uint8_t* bits, int passes) {
    for (int i = 0; i < passes;) {
        int n = 1;
        while (i + n < passes && bits[i + n] == bits[i] && n < 0xFFFF) ++n;
        if (n < LongRun + 1) {
            w.U8((unsigned)(n - 1) << 4 | bits[i]);
        } else {
            w.U8((unsigned)LongRun << 4 | bits[i]);
            w.U16((unsigned)n);
        }
        i += n;
    }
}

bool ReadRuns(const uint8_t* data, size_t size, int passes, uint8_t* bits) {
    Reader r{data, size};
    int at = 0;
    while (r.at < size) {
        unsigned b = r.U8();
        int n = (int)(b >> 4) + 1;
        if ((int)(b >> 4) == LongRun) n = (int)r.U16();
        // Checked before the memset, so a run can never write beyond the `passes` entries of
        // `bits`. The writer makes no run of length zero.
        if (r.failed || n == 0 || n > passes - at) return false;
        memset(bits + at, (int)(b & 15u), (size_t)n);
        at += n;
    }
    return at == passes;
}

} // namespace

// The usual reflected CRC-32, one table lookup per byte. The table is built on the first call, and
// empty input gives 0.
uint32_t Crc32(const uint8_t* data, size_t size) {
    static const struct Table {
        uint32_t v[256];
        Table() {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t c = i;
                for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                v[i] = c;
            }
        }
    } table;
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table.v[(c ^ data[i]) & 255u] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Levels 3, 4, 5, 2, 3 give 34523; this holds only while each level is a single digit.
int ReplayParamCode(const Replay& replay) {
    int code = 0;
    for (int level : replay.paramLevel) code = code * 10 + level;
    return code;
}

std::vector<uint8_t> EncodeReplay(const Replay& p) {
    Writer w;
    for (uint8_t m : Magic) w.U8(m);
    w.U16(ReplayFormatVersion);
    w.U16(p.simulationVersion);
    w.U64(p.seed);
    for (int level : p.paramLevel) w.U8((unsigned)level);
    w.U8(p.named ? 1 : 0);
    // An unnamed replay stores zeros, so letters left in `name` do not reach the file.
    for (int c : p.name) w.U8(p.named ? (unsigned)c : 0);
    w.U8((unsigned)p.results.endReason);
    w.U16((unsigned)p.storyStep);
    w.U64((uint64_t)p.date);
    w.U32(p.results.finalScore);
    w.U32(p.results.score);
    w.U32((uint32_t)p.results.maxCombo);
    w.U32((uint32_t)p.results.maxFrameAverage);
    w.U32((uint32_t)p.results.eatenCount);
    w.U16((unsigned)p.results.passes);
    // Packed apart first, because their byte count has to stand before them.
    Writer runs;
    WriteRuns(runs, p.bits, p.results.passes);
    w.U16((unsigned)runs.out.size());
    w.out.insert(w.out.end(), runs.out.begin(), runs.out.end());
    w.U16((unsigned)p.hashCount);
    for (int i = 0; i < p.hashCount; ++i) w.U64(p.hashes[i]);
    w.U32(Crc32(w.out.data(), w.out.size()));
    return w.out;
}

bool DecodeReplay(const uint8_t* data, size_t size, Replay& out, std::string& error) {
    if (size == 0) return Fail(error, "empty file");
    if (size > MaxReplayBytes)
        return Fail(error, "too large for a replay (" + std::to_string(size) + " bytes, at most " +
                               std::to_string(MaxReplayBytes) + ")");
    if (size < sizeof Magic || memcmp(data, Magic, sizeof Magic) != 0)
        return Fail(error, "not a replay (no ZTRP mark)");
    Reader r{data, size};
    r.at = sizeof Magic;
    // The version is judged before the header's length, so a short file of a newer format is
    // reported by its version and not as truncated.
    unsigned version = r.U16();
    if (r.failed) return Fail(error, "truncated in the header");
    if (version == 0 || version > ReplayFormatVersion)
        return Fail(error, "format version " + std::to_string(version) +
                               ", this game reads version " + std::to_string(ReplayFormatVersion));
    if (size < HeaderBytes) return Fail(error, "truncated in the header");

    Replay p;
    p.simulationVersion = (uint16_t)r.U16();
    p.seed = r.U64();
    int levelSum = 0;
    // Only noted here and reported after the checksum, so that a damaged byte is called damage and
    // not a broken rule.
    bool levelsOk = true;
    for (int& level : p.paramLevel) {
        level = (int)r.U8();
        levelSum += level;
        if (level < 1 || level > 5) levelsOk = false;
    }
    unsigned named = r.U8();
    for (int& c : p.name) c = (int)r.U8();
    p.results.endReason = (int)r.U8();
    p.storyStep = (int)r.U16();
    p.date = (int64_t)r.U64();
    p.results.finalScore = r.U32();
    p.results.score = r.U32();
    p.results.maxCombo = (int32_t)r.U32();
    p.results.maxFrameAverage = (int32_t)r.U32();
    p.results.eatenCount = (int32_t)r.U32();
    p.results.passes = (int)r.U16();
    size_t runBytes = r.U16();
    if (size - r.at < runBytes) return Fail(error, "truncated in the directions");
    // Kept for later: the runs can be unpacked only once the pass count has been checked.
    const uint8_t* runs = data + r.at;
    r.at += runBytes;
    p.hashCount = (int)r.U16();
    // Dividing what is left by 8 asks whether all the hashes fit; the next check keeps the count
    // within the array before the loop fills it.
    if (r.failed || (size - r.at) / 8 < (size_t)p.hashCount)
        return Fail(error, "truncated in the hashes");
    if (p.hashCount > MaxReplayHashes) return Fail(error, "more hashes than a round can have");
    for (int i = 0; i < p.hashCount; ++i) p.hashes[i] = r.U64();
    size_t crcAt = r.at;
    uint32_t crc = r.U32();
    if (r.failed) return Fail(error, "truncated in the checksum");
    if (r.at != size) return Fail(error, std::to_string(size - r.at) + " bytes after the checksum");
    if (crc != Crc32(data, crcAt)) return Fail(error, "checksum mismatch: the file is damaged");

    if (p.simulationVersion != SimulationVersion)
        return Fail(error, "simulation version " + std::to_string(p.simulationVersion) +
                               ", this game simulates version " +
                               std::to_string(SimulationVersion));
    // The five levels may add up to 17 at most: 5, 5, 5, 1, 1 passes, 5, 5, 5, 2, 1 does not.
    if (!levelsOk || levelSum > 17) return Fail(error, "parameter levels outside the rules");
    if (!MatchStep(p.storyStep))
        return Fail(error, "story step " + std::to_string(p.storyStep) + " is not a match");
    if (named > 1 ||
        (named && !(NameLetter(p.name[0]) && NameLetter(p.name[1]) && NameLetter(p.name[2]))))
        return Fail(error, "bad name");
    p.named = named == 1;
    if (!p.named) p.name[0] = p.name[1] = p.name[2] = 0;
    if (p.results.endReason > 2) return Fail(error, "bad end reason");
    // The upper bound has to hold before ReadRuns, which fills `bits` for as many passes as it is
    // told.
    if (p.results.passes < 1 || p.results.passes > MaxRoundPasses)
        return Fail(error, "bad pass count " + std::to_string(p.results.passes));
    // 130 passes need 130 / 60 + 1 = 3 hashes: after passes 60 and 120, and at the end.
    // VerifyReplay picks its hashes by pass number and relies on this.
    if (p.hashCount != ReplayHashCount(p.results.passes))
        return Fail(error, "hash count does not fit the passes");
    if (!ReadRuns(runs, runBytes, p.results.passes, p.bits))
        return Fail(error, "the direction runs do not add up to the passes");
    out = p;
    return true;
}

bool ReadReplayFile(const std::string& path, Replay& out, std::string& error) {
    // One byte more than a replay may have tells a file that is too large. A FIFO or a
    // device is refused rather than waited for.
    std::string bytes, reason;
    FileRead read = ReadRecordsFile(path.c_str(), MaxReplayBytes + 1, bytes, reason);
    if (read != FileRead::Read) return Fail(error, WhyNotRead(read, reason));
    if (bytes.size() > MaxReplayBytes)
        return Fail(error, "too large for a replay (more than 65536 bytes)");
    return DecodeReplay(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, error);
}
