// Shared helpers of the test suites: running the headless runner, temporary folders,
// files, and a small JSON reader for the state dumps.
#pragma once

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

// Starts the platform in this process as the runner does: off-screen, virtual clock,
// RandomUpTo seeded, media from the build. Safe to call again (it only reseeds).
void StartHeadless(unsigned int seed = 1);

// Links the built media into dir/media and adds an empty stand-in for every sound effect
// not made yet: sounds are traced only when their files exist.
void PrepareMedia(const TempDir& dir);

// Runs the game inside this process from `dir` (its working folder, with prepared media):
// the platform started headless and seeded, the assets and records loaded. Pair with
// EndMedia() when the suite ends.
void StartGameIn(const TempDir& dir, unsigned int seed);

// Runs zentaris-headless with the arguments (shell-quoted here); returns its exit code.
// stderr goes to `stderrFile` when given, stdout to `stdoutFile`.
int RunHeadless(const std::vector<std::string>& args, const std::string& stderrFile = "",
                const std::string& stdoutFile = "");

// Writes a key script into dir and returns its path.
std::string KeyScript(const TempDir& dir, const std::string& text,
                      const std::string& name = "keys.txt");

// Lines of a trace file, optionally only those whose event (2nd word) matches.
std::vector<std::string> TraceLines(const std::string& path, const std::string& event = "");

// A text the game drew: its top-left, font size, colour and finished string.
struct DrawnText {
    int x, y, size, r, g, b;
    std::string text;
    std::vector<int> Rgb() const { return {r, g, b}; }
};

// Every text drawn while `draw` runs, in drawing order.
std::vector<DrawnText> CaptureTexts(const std::function<void()>& draw);
// Trace lines written while `run` runs (as inside a screen handler), without the pass number.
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
