// SPDX-License-Identifier: MIT
#include "headless/key_script.h"

#include "base/atomic_file.h"
#include "platform/platform.h"

#include <cstdlib>
#include <sstream>

namespace {

// The script's letters and what each holds; K (Return) and S (Space) are both confirm keys.
struct KeyLetter {
    // Only one of padBit, key and escape is set in each row below; 0 or false in the others means
    // the letter adds nothing there.
    char letter;
    int padBit, key;
    bool escape;
};
const KeyLetter keyLetters[] = {
    {'U', PadUp, 0, false},    {'D', PadDown, 0, false},    {'L', PadLeft, 0, false},
    {'R', PadRight, 0, false}, {'X', 0, 0, true},           {'P', 0, KeyPause, false},
    {'H', 0, KeyHelp, false},  {'K', 0, KeyConfirm, false}, {'S', 0, KeyConfirm, false},
};

const KeyLetter* FindLetter(char c) {
    for (const KeyLetter& l : keyLetters)
        if (l.letter == c) return &l;
    return nullptr;
}

// Digits only, so a sign or a space is refused. Ten digits are enough for 4294967295 and too few
// to overflow the 64-bit value, so 4294967296 is caught by the range check. On failure out is left
// as it was.
bool ParsePass(const std::string& s, unsigned int& out) {
    if (s.empty() || s.size() > 10) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (v > 0xFFFFFFFFull) return false;
    out = (unsigned int)v;
    return true;
}

constexpr size_t KeyScriptLimit = 1 << 20;

} // namespace

bool ReadKeyScriptFile(const std::string& path, std::string& text, std::string& error) {
    std::string reason;
    // One byte more than the limit is asked for, so a text that is too long can be told from one
    // of exactly 1 MiB.
    FileRead read = ReadRecordsFile(path.c_str(), KeyScriptLimit + 1, text, reason);
    if (read != FileRead::Read) {
        error = "cannot read key script " + path + ": " + WhyNotRead(read, reason);
        return false;
    }
    if (text.size() > KeyScriptLimit) {
        error = "key script " + path + " is over 1 MiB";
        return false;
    }
    return true;
}

bool ParseKeyScript(const std::string& text, std::vector<KeyRange>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        size_t hash = line.find('#');
        // A line that is blank or all comment has no first word and is skipped below, but it has
        // been counted, so messages match the file's own numbering.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string range, keys, extra;
        if (!(words >> range)) continue;
        KeyRange k{};
        size_t dash = range.find('-');
        // Exactly two words: a missing KEYS or a third word makes the line bad.
        bool ok = words >> keys && !(words >> extra);
        if (ok) {
            if (dash == std::string::npos) {
                ok = ParsePass(range, k.first);
                k.last = k.first;
            } else {
                // "5-9" gives first 5 and last 9. "9-5" fails the order test, "-5" has an empty
                // first half, and in "1-2-3" the second half "2-3" is no number.
                ok = ParsePass(range.substr(0, dash), k.first) &&
                     ParsePass(range.substr(dash + 1), k.last) && k.first <= k.last;
            }
        }
        // A lone "-" leaves everything at zero, which is still a range: it releases the keys an
        // earlier line holds.
        if (ok && keys != "-") {
            for (char c : keys) {
                const KeyLetter* l = FindLetter(c);
                if (!l) {
                    ok = false;
                    break;
                }
                k.padBits |= l->padBit;
                // Key 0 stands for no key here, so it must not become bit 0.
                k.keys |= l->key ? 1 << l->key : 0;
                k.escape = k.escape || l->escape;
            }
        }
        if (!ok) {
            error = "line " + std::to_string(number) +
                    ": expected FIRST[-LAST] KEYS (U D L R X P H K S or -)";
            return false;
        }
        out.push_back(k);
    }
    return true;
}

void KeysForPass(const std::vector<KeyRange>& script, unsigned int pass, int& padBits, bool& escape,
                 int& keys) {
    padBits = 0;
    escape = false;
    keys = 0;
    // No early exit, and a later match replaces the whole state instead of adding to it: after
    // "1-10 R" and "5 X", pass 5 holds Escape without Right.
    for (const KeyRange& k : script) {
        if (pass < k.first || pass > k.last) continue;
        padBits = k.padBits;
        escape = k.escape;
        keys = k.keys;
    }
}
