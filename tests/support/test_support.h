// SPDX-License-Identifier: MIT
// Shared helpers of the test suites: the media layer in this process, the texts and trace
// it writes, running the headless runner, temporary folders, files, and a small JSON reader
// for the state dumps.
#pragma once

#include "platform/platform_control.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zt {

// A fresh empty folder under /tmp, removed with its contents when the object goes.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// The path with links resolved, as the game names its folders in messages.
std::string RealPath(const std::string& path);

// Starts the media layer in this process: the one way in-process tests do it. Off-screen by
// default (the window's pixels, scripted keys, virtual clock), RandomUpTo seeded with `seed`,
// and files the game names "media\\..." taken from `mediaRoot` when it has them ("" for the
// working folder's own media/). A second call starts afresh. Throws when the start fails.
// The media are ended when the process ends, so the leak checker reports only real leaks;
// a suite may end them sooner with EndMedia().
void StartMedia(unsigned int seed = 1, const std::string& mediaRoot = ZENTARIS_MEDIA_DIR,
                PlatformBackend backend = PlatformBackend::Offscreen);
// RandomUpTo starts over from `seed`, as after a fresh start; nothing else changes.
void Reseed(unsigned int seed);

// Whether the build made its media (pictures and sounds). A build with ZENTARIS_MEDIA=OFF has
// none unless ZENTARIS_MEDIA_OUT names another build's, as the sanitizer build's does.
bool MediaBuilt();
#define ZT_SKIP_WITHOUT_MEDIA()                                                                    \
    if (!zt::MediaBuilt())                                                                         \
    GTEST_SKIP() << "needs the built media, not found in " ZENTARIS_MEDIA_DIR " (a build with "    \
                    "ZENTARIS_MEDIA=OFF)"

// Links the built media into dir/media and adds an empty stand-in for every sound effect
// not made yet: sounds are traced only when their files exist.
void PrepareMedia(const TempDir& dir);

// Runs the game inside this process from `dir` (its working folder, with prepared media):
// StartMedia with the folder's media, then the assets loaded.
void StartGameIn(const TempDir& dir, unsigned int seed);

// Runs zentaris-headless with the arguments (shell-quoted here); returns its exit code.
// stderr goes to `stderrFile` when given, stdout to `stdoutFile`.
int RunHeadless(const std::vector<std::string>& args, const std::string& stderrFile = "",
                const std::string& stdoutFile = "");
// The same for another program of the build (ZENTARIS_VERIFY, ...).
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& stderrFile = "", const std::string& stdoutFile = "");

// Writes a key script into dir and returns its path.
std::string KeyScript(const TempDir& dir, const std::string& text,
                      const std::string& name = "keys.txt");

// Lines of a trace file, optionally only those whose event (2nd word) matches.
std::vector<std::string> TraceLines(const std::string& path, const std::string& event = "");

// A text the game drew: its top-left, font size, colour and finished string.
struct DrawnText {
    int x = 0, y = 0, size = 0, r = 0, g = 0, b = 0;
    std::string text;
    std::vector<int> Rgb() const { return {r, g, b}; }
    // As the capture and the runner's --texts file write it: "X Y SIZE R G B TEXT".
    std::string Line() const;
};

// The first text drawn at (x, y), or the first whose string is `text`; nullptr if none.
const DrawnText* TextAt(const std::vector<DrawnText>& texts, int x, int y);
const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& text);

// The texts of a capture or of a runner's --texts file.
std::vector<DrawnText> ParseTexts(const std::string& lines);
std::vector<std::string> Lines(const std::vector<DrawnText>& texts);

// Collects what the platform writes while it lives: the texts drawn, or the trace.
class Capture {
  public:
    enum Kind { Texts, Trace };
    explicit Capture(Kind kind);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    // The lines written since the last call, then forgotten.
    std::vector<std::string> Take();
    // The texts drawn since the last call (a text capture).
    std::vector<DrawnText> TakeTexts();
    // The trace events since the last call, without their pass numbers: "sound media/x.wav".
    std::vector<std::string> TakeEvents();

  private:
    Kind kind;
    FILE* file;
};

// Every text drawn while `draw` runs, in drawing order.
std::vector<DrawnText> CaptureTexts(const std::function<void()>& draw);
// Trace events written while `run` runs as inside a screen handler (its waits and flips
// traced too), without the pass number.
std::vector<std::string> CaptureTrace(const std::function<void()>& run);

struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    double number = 0;
    bool boolean = false;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    const Json& operator[](const std::string& key) const;
    const Json& operator[](size_t i) const { return items.at(i); }
    long long Int() const { return (long long)number; }
    float Float() const { return (float)number; }
    size_t size() const { return kind == Array ? items.size() : fields.size(); }
    bool Has(const std::string& key) const { return fields.count(key) != 0; }
};

Json ParseJson(const std::string& text);
Json ReadJson(const std::string& path);

} // namespace zt
