#include "headless/key_script.h"

#include "platform/platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr size_t KeyScriptLimit = 1 << 20;

} // namespace

bool ReadKeyScriptFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read key script " + path + ": " + strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = true;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "key script " + path + " is a folder";
        ok = false;
    }
    char buf[65536];
    while (ok) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read key script " + path + ": " + strerror(errno);
            ok = false;
        } else if (n == 0) {
            break;
        } else if (text.size() + (size_t)n > KeyScriptLimit) {
            error = "key script " + path + " is over 1 MiB";
            ok = false;
        } else {
            text.append(buf, (size_t)n);
        }
    }
    close(fd);
    return ok;
}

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
