#include "headless/key_script.h"

#include "platform/platform.h"

#include <cstdlib>
#include <sstream>

namespace {

bool ParsePass(const std::string& s, unsigned int& out) {
    if (s.empty() || s.size() > 10) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (v > 0xFFFFFFFFull) return false;
    out = (unsigned int)v;
    return true;
}

} // namespace

bool ParseKeyScript(const std::string& text, std::vector<KeyRange>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string range, keys, extra;
        if (!(words >> range)) continue;
        KeyRange k{};
        size_t dash = range.find('-');
        bool ok = words >> keys && !(words >> extra);
        if (ok) {
            if (dash == std::string::npos) {
                ok = ParsePass(range, k.first);
                k.last = k.first;
            } else {
                ok = ParsePass(range.substr(0, dash), k.first) &&
                     ParsePass(range.substr(dash + 1), k.last) && k.first <= k.last;
            }
        }
        if (ok && keys != "-") {
            for (char c : keys) {
                switch (c) {
                case 'U':
                    k.padBits |= PadUp;
                    break;
                case 'D':
                    k.padBits |= PadDown;
                    break;
                case 'L':
                    k.padBits |= PadLeft;
                    break;
                case 'R':
                    k.padBits |= PadRight;
                    break;
                case 'X':
                    k.escape = true;
                    break;
                default:
                    ok = false;
                }
            }
        }
        if (!ok) {
            error =
                "line " + std::to_string(number) + ": expected FIRST[-LAST] KEYS (U D L R X or -)";
            return false;
        }
        out.push_back(k);
    }
    return true;
}

void KeysForPass(const std::vector<KeyRange>& script, unsigned int pass, int& padBits,
                 bool& escape) {
    padBits = 0;
    escape = false;
    for (const KeyRange& k : script) {
        if (pass < k.first || pass > k.last) continue;
        padBits = k.padBits;
        escape = k.escape;
    }
}
