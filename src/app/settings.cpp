// SPDX-License-Identifier: MIT
#include "app/settings.h"

#include "base/atomic_file.h"
#include "online/board.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

Settings gSettings;

namespace {

const char* const FileName = "settings.ini";
constexpr int MinWindowSide = 1, MaxWindowSide = 16384;
constexpr int ResizeSettleTurns = 30; // half a second of no further resizing
constexpr size_t MaxOtherLines = 64;
constexpr size_t MaxFileSize = 64 * 1024; // anything bigger is damage

// Accepts plain decimal digits only, so "-1", "+5" and "1.5" all fail. The cap of six characters
// keeps the number at 999999 or less, which atoi converts without overflow. `out` is written only
// on success, so a refused value leaves the setting as it was.
bool ParseInt(const std::string& v, int low, int high, int& out) {
    if (v.empty() || v.size() > 6) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    int n = atoi(v.c_str());
    if (n < low || n > high) return false;
    out = n;
    return true;
}

// The result says whether the word was understood, not whether it means on: "off" sets `out` to
// false and still returns true. Matching is case-sensitive, so "On" is refused and `out` stays
// untouched.
bool ParseBool(const std::string& v, bool& out) {
    for (const char* yes : {"on", "true", "yes", "1"})
        if (v == yes) return out = true, true;
    for (const char* no : {"off", "false", "no", "0"})
        if (v == no) return out = false, true;
    return false;
}

// Every key the file holds: how to read its value and how to write it. A new key is a row.
struct SettingKey {
    const char* name;
    // Returns false for a value it refuses, leaving the setting unchanged.
    bool (*read)(const std::string& value, Settings& s);
    // An empty result makes SettingsText leave the key's line out.
    std::string (*write)(const Settings& s);
};

// The order of the rows is the order of the lines in a saved file.
const SettingKey settingKeys[] = {
    {"music_volume",
     [](const std::string& v, Settings& s) { return ParseInt(v, 0, VolumeSteps, s.musicVolume); },
     [](const Settings& s) { return std::to_string(s.musicVolume); }},
    {"effects_volume",
     [](const std::string& v, Settings& s) { return ParseInt(v, 0, VolumeSteps, s.effectsVolume); },
     [](const Settings& s) { return std::to_string(s.effectsVolume); }},
    {"scaling",
     [](const std::string& v, Settings& s) {
         // Comparing with ScalingName keeps the spelling that is read the same as the one that is
         // written.
         for (int m : {ScalingSmooth, ScalingWhole})
             if (v == ScalingName(m)) return s.scaling = m, true;
         return false;
     },
     [](const Settings& s) { return std::string(ScalingName(s.scaling)); }},
    {"fullscreen", [](const std::string& v, Settings& s) { return ParseBool(v, s.fullscreen); },
     [](const Settings& s) { return std::string(s.fullscreen ? "on" : "off"); }},
    {"window_width",
     [](const std::string& v, Settings& s) {
         return ParseInt(v, MinWindowSide, MaxWindowSide, s.windowWidth);
     },
     [](const Settings& s) { return std::to_string(s.windowWidth); }},
    {"window_height",
     [](const std::string& v, Settings& s) {
         return ParseInt(v, MinWindowSide, MaxWindowSide, s.windowHeight);
     },
     [](const Settings& s) { return std::to_string(s.windowHeight); }},
    {"language",
     [](const std::string& v, Settings& s) {
         Language l;
         if (!ParseLanguage(v.c_str(), l)) return false;
         s.language = l;
         return true;
     },
     [](const Settings& s) {
         // NoLanguage is caught before the cast because it is -1 and not a Language; its empty
         // text keeps the line out of the file.
         return std::string(s.language == NoLanguage ? "" : LanguageCode((Language)s.language));
     }},
    {"board",
     [](const std::string& v, Settings& s) {
         BoardUrl url;
         // An empty value is accepted and means no board. Anything else must parse as an address,
         // but `url` serves only as the check: the text itself is what is stored.
         if (!v.empty() && !ParseBoardUrl(v, url)) return false;
         s.board = v;
         return true;
     },
     [](const Settings& s) { return s.board; }},
};

// Lower-case letters, digits and underscores: anything else is damage, not a key.
bool IsKeyName(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Stripping "\r" lets files with Windows line ends read like the others. For " a b\r" a is 1 and b
// is 3, so three characters remain: "a b". A blank string has no such character and gives "".
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// A new window size and for how many turns it has held.
int pendingW = 0, pendingH = 0, settleTurns = 0;

// Both wait here from SetStartLanguage until LoadSettings chooses.
int startLanguage = NoLanguage;
Language defaultLanguage = LanguageJapanese;

} // namespace

// Any mode other than ScalingWhole gives "smooth", so there is a name for every number.
const char* ScalingName(int mode) {
    return mode == ScalingWhole ? "whole" : "smooth";
}

// Changes only the settings that the text names, so the caller passes in the defaults. When a key
// comes twice, the last acceptable value wins. `otherLines` is added to, not cleared.
int ParseSettings(const std::string& text, Settings& out, std::string& firstProblem) {
    int skipped = 0, number = 0;
    // Counts every problem but words only the first; `number` is captured by reference, so it is
    // the line being read at that moment.
    auto skip = [&](const std::string& why) {
        if (skipped++ == 0) firstProblem = "line " + std::to_string(number) + ": " + why;
    };
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line end still counts; `start` then moves past the end of the text
        // and stops the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        // Blank lines and comments are counted too, so the reported number matches what an editor
        // shows.
        ++number;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        // Splits at the first '=', so a value may itself contain that sign.
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            skip("not key = value");
            continue;
        }
        std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (!IsKeyName(key)) {
            skip("not key = value");
            continue;
        }
        const SettingKey* known = nullptr;
        for (const SettingKey& k : settingKeys)
            if (key == k.name) known = &k;
        if (!known) {
            skip("unknown key \"" + key.substr(0, 40) + "\"");
            // Beyond 64 such lines the rest are counted as skipped but not kept for the next save.
            if (out.otherLines.size() < MaxOtherLines) out.otherLines.push_back(line);
            continue;
        }
        if (!known->read(value, out)) skip("bad value for " + key);
    }
    return skipped;
}

std::string SettingsText(const Settings& s) {
    std::string text = "# Zentaris settings, saved by the game (F1 in the game changes them)\n";
    for (const SettingKey& k : settingKeys) {
        // No size yet: the game keeps picking one for the display.
        if ((!strcmp(k.name, "window_width") || !strcmp(k.name, "window_height")) &&
            (s.windowWidth <= 0 || s.windowHeight <= 0))
            continue;
        const std::string value = k.write(s);
        // Leaves out a language not yet chosen and an empty board.
        if (!value.empty()) text += std::string(k.name) + " = " + value + "\n";
    }
    for (const std::string& line : s.otherLines) text += line + "\n";
    return text;
}

void ReadSettingsFile() {
    // Starting from fresh defaults covers every early return below, and stops `otherLines` from
    // doubling when the file is read again.
    gSettings = Settings{};
    std::string text, reason;
    const FileRead read = ReadRecordsFile(FileName, MaxFileSize, text, reason);
    if (read == FileRead::Missing) return;
    if (read != FileRead::Read) { // a folder, a FIFO, no permission: said once, never waited for
        fprintf(stderr,
                "zentaris: cannot read %s (%s); the game starts with the default settings\n",
                RecordsPath(FileName).c_str(), WhyNotRead(read, reason).c_str());
        return;
    }
    std::string problem;
    int skipped = ParseSettings(text, gSettings, problem);
    if (skipped > 0)
        fprintf(stderr, "zentaris: %s: ignored %s%s\n", FileName, problem.c_str(),
                skipped > 1 ? (" and " + std::to_string(skipped - 1) + " more").c_str() : "");
}

bool WriteSettingsFile() {
    TraceEvent("write settings.ini");
    std::string reason;
    // The new text goes to a temporary file that then takes the old one's name, so a failed save
    // leaves the previous settings.ini in place.
    if (!ReplaceRecordsFile(FileName, SettingsText(gSettings), reason)) {
        fprintf(stderr, "zentaris: could not save %s: %s\n", FileName, reason.c_str());
        return false;
    }
    return true;
}

int RemoveSettingsLeftovers() {
    return RemoveLeftover(TemporaryOf(FileName)) ? 1 : 0;
}

// Has to run before LoadSettings, which is where both values are used.
void SetStartLanguage(int commandLine, Language fallback) {
    startLanguage = commandLine;
    defaultLanguage = fallback;
}

void LoadSettings() {
    ReadSettingsFile();
    // Only gLanguage is set here. gSettings.language keeps what the file said, so a language given
    // on the command line is not written into settings.ini by a later save.
    gLanguage = startLanguage != NoLanguage        ? (Language)startLanguage
                : gSettings.language != NoLanguage ? (Language)gSettings.language
                                                   : defaultLanguage;
    ApplySettings();
    PlatformSetWindowShape(gSettings.fullscreen, gSettings.windowWidth, gSettings.windowHeight);
}

void ApplySettings() {
    // Turns 0..10 into percent: 7 becomes 7 * 100 / 10 = 70. The multiplication has to come first,
    // since 7 / 10 is 0 in whole numbers.
    PlatformSetVolumes(gSettings.musicVolume * 100 / VolumeSteps,
                       gSettings.effectsVolume * 100 / VolumeSteps);
    PlatformSetScaling(gSettings.scaling == ScalingWhole);
}

void WatchWindowShape() {
    bool fullscreen;
    int w, h;
    PlatformGetWindowShape(fullscreen, w, h);
    // A toggle is one event and is saved at once. gSettings is updated before the write, so a save
    // that fails is reported once and not tried again every turn.
    if (fullscreen != gSettings.fullscreen) {
        gSettings.fullscreen = fullscreen;
        WriteSettingsFile();
    }
    // Back at the saved size there is nothing to save, and any count in progress is dropped.
    if (w == gSettings.windowWidth && h == gSettings.windowHeight) {
        settleTurns = 0;
        return;
    }
    // Each different size starts the wait again, so a drag keeps resetting the count until it
    // stops.
    if (w != pendingW || h != pendingH) {
        pendingW = w;
        pendingH = h;
        settleTurns = 0;
    }
    // The turn that first sees a size counts as 1, so the size is saved on the 30th turn in a row
    // that reports it.
    if (++settleTurns < ResizeSettleTurns) return;
    gSettings.windowWidth = w;
    gSettings.windowHeight = h;
    settleTurns = 0;
    WriteSettingsFile();
}
