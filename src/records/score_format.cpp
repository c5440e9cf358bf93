// SPDX-License-Identifier: MIT
// The score file's text. All arithmetic is 32-bit two's complement; crafted numbers wrap
// instead of overflowing.
#include "records/score_format.h"

#include "records/records.h"

#include "base/session_state.h"
#include "platform/platform.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Keeps the low 32 bits. The sum or product of two 32-bit values fits in 64 bits, so nothing
// overflows before the cut.
int32_t Wrap(int64_t v) {
    return (int32_t)(uint32_t)(uint64_t)v;
}
int32_t Add(int32_t a, int32_t b) {
    return Wrap((int64_t)a + b);
}
int32_t Mul(int32_t a, int32_t b) {
    return Wrap((int64_t)a * b);
}

// Whitespace-separated decimal integers of the 32-bit range; anything else ends reading.
struct NumberReader {
    const std::string& text;
    size_t pos = 0;

    bool Next(int32_t& out) {
        while (pos < text.size() && isspace((unsigned char)text[pos])) ++pos;
        if (pos >= text.size()) return false;
        size_t start = pos;
        while (pos < text.size() && !isspace((unsigned char)text[pos])) ++pos;
        std::string token = text.substr(start, pos - start);
        const char* s = token.c_str();
        size_t digits = s[0] == '-' ? 1 : 0;
        // Rejects a lone minus. The cap of 11 digits keeps strtoll from overflowing, so the range
        // check below sees the true value.
        if (token.size() == digits || token.size() - digits > 11) return false;
        for (size_t i = digits; i < token.size(); ++i)
            if (s[i] < '0' || s[i] > '9') return false;
        long long v = strtoll(s, nullptr, 10);
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = (int32_t)v;
        return true;
    }
};

// Runs after Decode has failed and replaces names and scores only: param codes, draw speed and
// story result stay as Decode left them, since it writes to the globals while still reading.
void Refill() {
    for (int k = 0; k < 10; ++k) {
        for (int j = 0; j < 3; ++j) gRecords.ranking[k].name[j] = TamperMark[j];
        gRecords.ranking[k].score = (uint32_t)((10 - k) * 654321 + RandomUpTo(100000));
    }
}

// Decodes the file into the globals; false when it fails the check or is damaged. `marked`
// tells whether a letter marked its entry.
bool Decode(NumberReader& in, bool& marked) {
    int32_t sumW = 0, sumR = 0, lastW = 0;
    for (int k = 0; k < 10; ++k) {
        int32_t a[9];
        for (int i = 1; i <= 8; ++i)
            if (!in.Next(a[i])) return false;
        for (int i = 1; i <= 8; ++i) sumR = Add(sumR, a[i] % ScoreCheckModulus);
        int32_t key = Wrap((int64_t)a[1] - ScoreKeyOffset);
        if (key <= 0) return false;
        int32_t w = 0;
        for (int j = 0; j < 3; ++j) {
            int32_t stored = a[j + 2];
            if (stored % key != 0) {
                marked = true;
                for (int m = 0; m < 3; ++m) gRecords.ranking[k].name[m] = TamperMark[m];
                break;
            }
            // Undoes ScoreText's (letter + j * a[1]) * key. With key 10, a[1] is 27 and B at j = 1
            // is stored as 930: 930 / 10 - 27 = 66.
            int32_t c = Wrap((int64_t)(stored / key) - (int64_t)j * a[1]);
            if (c < 0 || c > 255) { // not a single-byte letter: marked like a bad key
                marked = true;
                for (int m = 0; m < 3; ++m) gRecords.ranking[k].name[m] = TamperMark[m];
                break;
            }
            gRecords.ranking[k].name[j] = c;
            w = Add(w, c % key);
        }
        // ScoreText adds this 7 per letter inside its loop. ABC under key 10 weighs 5 + 6 + 7 + 21
        // = 39; a marked entry counts just the letters before the bad one.
        w = Add(w, 3 * ScoreLetterAddend);
        sumW = Add(sumW, w);
        lastW = w;
        // Quotient times weight plus remainder: under weight 39 a score of 2000 is stored as 11
        // and 51, and 51 * 39 + 11 = 2000.
        gRecords.ranking[k].score = (uint32_t)Add(Mul(a[6], w), a[5]);
        gRecords.ranking[k].paramCode = Add(Mul(a[8], w), a[7]);
    }
    int32_t speed, story, check;
    if (!in.Next(speed)) return false;
    gSession.drawSpeed = speed;
    if (!in.Next(story) || lastW <= 0) return false;
    // ScoreText multiplied the story result by the tenth entry's weight, the last one computed.
    gRecords.storyResult = story / lastW;
    if (!in.Next(check)) return false;
    return Wrap((int64_t)check - sumR) == sumW;
}

} // namespace

// Scores fall from 900000000 to 450000000 and names from ZZZ to QQQ; the draw speed is left alone.
void FillDefaultRecords() {
    for (int k = 0; k < 10; ++k) {
        gRecords.ranking[k].score = 900000000u - 50000000u * (unsigned)k;
        for (int& c : gRecords.ranking[k].name) c = 90 - k;
        gRecords.ranking[k].paramCode = 34334;
    }
    // Stays below the lowest placement code, 16101, so StoryLabel finds no match and takes its
    // last row.
    gRecords.storyResult = 10000 + RandomUpTo(5000);
}

ScoreDecode ReadScoreText(const std::string& text) {
    NumberReader in{text};
    bool marked = false;
    if (Decode(in, marked)) return marked ? ScoreDecode::EntryMarked : ScoreDecode::Clean;
    Refill();
    return ScoreDecode::Failed;
}

// Writes eight numbers per entry, then draw speed, story result and check, in the order Decode
// reads them.
std::string ScoreText() {
    std::string out;
    char number[16];
    auto put = [&](int32_t v) {
        snprintf(number, sizeof number, "%d ", v);
        out += number;
    };
    int32_t sumW = 0, sumR = 0, w = 0;
    for (int k = 0; k < 10; ++k) {
        const RankEntry& e = gRecords.ranking[k];
        int32_t key = ScoreKeyMin + RandomUpTo(ScoreKeyMax - ScoreKeyMin);
        int32_t n1 = key + ScoreKeyOffset;
        int32_t num[8];
        num[0] = n1;
        w = 0;
        for (int j = 0; j < 3; ++j) {
            num[j + 1] = Mul(Add(e.name[j], Mul(j, n1)), key);
            w = Add(w, Add(e.name[j] % key, ScoreLetterAddend));
        }
        sumW = Add(sumW, w);
        int32_t s = (int32_t)e.score;
        // Division truncates toward zero and the remainder follows it, so a score above 2^31 - 1,
        // negative in s, still rebuilds exactly.
        num[4] = s % w;
        num[5] = s / w;
        num[6] = e.paramCode % w;
        num[7] = e.paramCode / w;
        for (int32_t v : num) {
            sumR = Add(sumR, v % ScoreCheckModulus);
            put(v);
        }
    }
    put(gSession.drawSpeed);
    put(Mul(gRecords.storyResult, w));
    // Both sums must be built just as in Decode, or the text fails its check when read back.
    put(Add(sumW, sumR));
    return out;
}
