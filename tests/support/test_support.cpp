// SPDX-License-Identifier: MIT
#include "support/test_support.h"

#include "base/assets.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace zt {

TempDir::TempDir() {
    char tmpl[] = "/tmp/zentaris-test-XXXXXX";
    // mkdtemp fills in the X's in place, so the template has to be a writable array rather than a
    // string literal.
    char* p = mkdtemp(tmpl);
    if (!p) throw std::runtime_error("mkdtemp failed");
    path = p;
}

// ZENTARIS_KEEP_TEMP keeps the folder whatever its value, even an empty one. A failed removal is
// only printed, since a destructor must not throw.
TempDir::~TempDir() {
    if (getenv("ZENTARIS_KEEP_TEMP")) return;
    std::string cmd = "rm -rf '" + path + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", path.c_str());
}

// A file that cannot be opened reads as an empty string, so callers cannot tell it from an empty
// file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

namespace {

// The configuration of the last StartMedia, kept so that Reseed can hand it over again with only
// the seed changed.
PlatformConfig started;

} // namespace

void StartMedia(unsigned int seed, const std::string& mediaRoot, PlatformBackend backend) {
    static bool endAtExit = false;
    started = PlatformConfig{};
    started.backend = backend;
    started.seeded = true;
    started.seed = seed;
    started.mediaRoot = mediaRoot;
    PlatformConfigure(started);
    if (InitMedia() != 0) throw std::runtime_error("InitMedia failed");
    // Registered once per process, however often the media are started, and only after a start
    // that worked.
    if (!endAtExit) std::atexit([] { EndMedia(); });
    endAtExit = true;
}

// Call StartMedia first: before it the saved configuration still has its default backend and media
// folder.
void Reseed(unsigned int seed) {
    started.seed = seed;
    PlatformConfigure(started);
}

// One picture and one sound stand for the whole set; both have to be there.
bool MediaBuilt() {
    for (const char* name : {"K-title.jpg", "soft-003.mp3"})
        if (!FileExists(std::string(ZENTARIS_MEDIA_DIR) + "/" + name)) return false;
    return true;
}

namespace {

std::vector<std::string> SplitLines(const std::string& all) {
    std::vector<std::string> out;
    std::istringstream in(all);
    // A final newline gives no extra empty line, but empty lines in between are kept.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

} // namespace

std::string DrawnText::Line() const {
    // Six ints take at most 11 characters each, and with six spaces and the terminator that is 73,
    // so 80 is enough.
    char head[80];
    snprintf(head, sizeof head, "%d %d %d %d %d %d ", x, y, size, r, g, b);
    return head + text;
}

std::vector<DrawnText> ParseTexts(const std::string& lines) {
    std::vector<DrawnText> out;
    for (const std::string& line : SplitLines(lines)) {
        DrawnText t;
        int used = 0;
        // %n stores how many characters were read and is not counted in the result, hence 6. For
        // "10 20 16 255 0 0 Hi" used is 16 and the text starts at 17. Lines without six leading
        // numbers are dropped.
        if (sscanf(line.c_str(), "%d %d %d %d %d %d%n", &t.x, &t.y, &t.size, &t.r, &t.g, &t.b,
                   &used) == 6) {
            // The min keeps substr from throwing when the line ends right after the sixth number.
            t.text = line.substr(std::min(line.size(), (size_t)used + 1)); // one space first
            out.push_back(t);
        }
    }
    return out;
}

// The pointer goes into the caller's vector, so that vector must outlive it and stay unchanged.
const DrawnText* TextAt(const std::vector<DrawnText>& texts, int x, int y) {
    for (const DrawnText& t : texts)
        if (t.x == x && t.y == y) return &t;
    return nullptr;
}

const DrawnText* FindText(const std::vector<DrawnText>& texts, const std::string& text) {
    for (const DrawnText& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

std::vector<std::string> Lines(const std::vector<DrawnText>& texts) {
    std::vector<std::string> out;
    for (const DrawnText& t : texts) out.push_back(t.Line());
    return out;
}

Capture::Capture(Kind kind) : kind(kind), file(tmpfile()) {
    if (!file) throw std::runtime_error("no temporary file for a capture");
    (kind == Texts ? PlatformCaptureTexts : PlatformSetTraceFile)(file);
}

// The platform lets go of the file before it is closed. It is given nullptr, not the file of an
// earlier capture, so captures of one kind do not nest.
Capture::~Capture() {
    (kind == Texts ? PlatformCaptureTexts : PlatformSetTraceFile)(nullptr);
    fclose(file);
}

std::vector<std::string> Capture::Take() {
    // What the platform wrote may still sit in the stream's buffer; flush it before reading from
    // the start.
    fflush(file);
    rewind(file);
    std::string all;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, file)) > 0) all.append(buf, n);
    // Go back to the start before emptying the file: writing on from the old position would leave
    // a gap of zero bytes in front of the next lines.
    rewind(file);
    if (ftruncate(fileno(file), 0) != 0) throw std::runtime_error("cannot reset a capture");
    return SplitLines(all);
}

std::vector<DrawnText> Capture::TakeTexts() {
    std::string all;
    for (const std::string& line : Take()) all += line + "\n";
    return ParseTexts(all);
}

std::vector<std::string> Capture::TakeEvents() {
    std::vector<std::string> out;
    for (const std::string& line : Take()) {
        // "12 sound media/x.wav" becomes "sound media/x.wav"; a line without a space is left out.
        size_t space = line.find(' ');
        if (space != std::string::npos) out.push_back(line.substr(space + 1));
    }
    return out;
}

std::vector<DrawnText> CaptureTexts(const std::function<void()>& draw) {
    Capture texts(Capture::Texts);
    draw();
    return texts.TakeTexts();
}

std::vector<std::string> CaptureTrace(const std::function<void()>& run) {
    Capture trace(Capture::Trace);
    PlatformSetHandlerPhase(true);
    run();
    PlatformSetHandlerPhase(false);
    return trace.TakeEvents();
}

void PrepareMedia(const TempDir& dir) {
    std::string media = dir / "media";
    mkdir(media.c_str(), 0755);
    if (DIR* d = opendir(ZENTARIS_MEDIA_DIR)) {
        // Names starting with a dot are skipped, "." and ".." among them. A link that cannot be
        // made, say because the name is taken, is passed over.
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                if (symlink((std::string(ZENTARIS_MEDIA_DIR) + "/" + e->d_name).c_str(),
                            (media + "/" + e->d_name).c_str()) != 0) {}
        closedir(d);
    }
    // The existence check follows links. Without it, WriteFile would write through a link and
    // empty the built sound itself.
    for (const char* name :
         {"soft-003.mp3", "loop2.mp3", "decide9.wav", "se-013.mp3", "cursor31.wav", "cursor12.wav",
          "status1.wav", "yooo.mp3", "buuu.wav", "surroundings_10.mp3"})
        if (!FileExists(media + "/" + name)) WriteFile(media + "/" + name, "");
}

void StartGameIn(const TempDir& dir, unsigned int seed) {
    PrepareMedia(dir);
    // The empty media root below means the working folder's media/, so the folder is entered
    // first. The whole process stays there, and later relative paths start from it.
    if (chdir(dir.path.c_str()) != 0) throw std::runtime_error("cannot enter " + dir.path);
    StartMedia(seed, "");
    LoadAssets();
}

bool FileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// A path that cannot be resolved, such as one that does not exist, comes back as given.
std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? buf : path;
}

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
static std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

int RunHeadless(const std::vector<std::string>& args, const std::string& stderrFile,
                const std::string& stdoutFile) {
    return RunProgram(ZENTARIS_HEADLESS, args, stderrFile, stdoutFile);
}

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& stderrFile, const std::string& stdoutFile) {
    std::string cmd = Quote(program);
    for (const std::string& a : args) cmd += " " + Quote(a);
    // Without a file stderr is thrown away, while stdout goes wherever the test's own goes.
    cmd += " 2>" + (stderrFile.empty() ? std::string("/dev/null") : Quote(stderrFile));
    if (!stdoutFile.empty()) cmd += " >" + Quote(stdoutFile);
    int status = system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Scripts with the same name in one folder replace each other, so pass a name to keep two at once.
std::string KeyScript(const TempDir& dir, const std::string& text, const std::string& name) {
    std::string path = dir / name;
    WriteFile(path, text);
    return path;
}

std::vector<std::string> TraceLines(const std::string& path, const std::string& event) {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!event.empty()) {
            // The whole word has to match: "music" does not pick "music-stop". Lines are returned
            // with their pass number, unlike those of TakeEvents.
            std::istringstream words(line);
            std::string pass, ev;
            words >> pass >> ev;
            if (ev != event) continue;
        }
        out.push_back(line);
    }
    return out;
}

// Throws instead of adding an empty field, also when the value is not an object, as its fields are
// then empty.
const Json& Json::operator[](const std::string& key) const {
    auto it = fields.find(key);
    if (it == fields.end()) throw std::runtime_error("no JSON field " + key);
    return it->second;
}

namespace {

// Recursive descent over a string it only refers to, so the text must outlive the parser. i is the
// next unread character, and each value read leaves it just past its end.
struct Parser {
    const std::string& s;
    size_t i = 0;

    void Space() {
        while (i < s.size() && isspace((unsigned char)s[i])) ++i;
    }
    // Skips white space but leaves the character itself unread; at the end of the text it throws,
    // so the callers need no check of their own.
    char Peek() {
        Space();
        if (i >= s.size()) throw std::runtime_error("JSON ends early");
        return s[i];
    }
    void Expect(char c) {
        if (Peek() != c) throw std::runtime_error(std::string("JSON: expected ") + c);
        ++i;
    }
    std::string Str() {
        Expect('"');
        std::string out;
        while (i < s.size() && s[i] != '"') {
            // Only the backslash is dropped and the next character kept as it is: \" gives a
            // quote, \n gives the letter n.
            if (s[i] == '\\' && i + 1 < s.size()) ++i;
            out += s[i++];
        }
        ++i;
        return out;
    }
    Json Value() {
        Json v;
        char c = Peek();
        if (c == '{') {
            v.kind = Json::Object;
            ++i;
            if (Peek() == '}') {
                ++i;
                return v;
            }
            for (;;) {
                std::string key = Str();
                Expect(':');
                // Objects and arrays nest through this call. When a key comes twice, the later
                // value wins.
                v.fields[key] = Value();
                if (Peek() == ',') {
                    ++i;
                    continue;
                }
                Expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind = Json::Array;
            ++i;
            if (Peek() == ']') {
                ++i;
                return v;
            }
            for (;;) {
                v.items.push_back(Value());
                if (Peek() == ',') {
                    ++i;
                    continue;
                }
                Expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = Json::String;
            v.text = Str();
            return v;
        }
        // kind is Null from the start, so there is nothing to set.
        if (s.compare(i, 4, "null") == 0) {
            i += 4;
            return v;
        }
        if (s.compare(i, 4, "true") == 0 || s.compare(i, 5, "false") == 0) {
            v.kind = Json::Bool;
            v.boolean = s[i] == 't';
            i += v.boolean ? 4 : 5;
            return v;
        }
        v.kind = Json::Number;
        size_t used = 0;
        // Only the next 40 characters are copied, not the rest of the dump for each number. used
        // says how many belonged to it: "12, 5" gives 2. Text that is no number makes stod throw.
        v.number = std::stod(s.substr(i, 40), &used);
        i += used;
        return v;
    }
};

} // namespace

// Reads one value and stops; what follows it is not looked at.
Json ParseJson(const std::string& text) {
    Parser p{text};
    return p.Value();
}

// A missing file ends in the "JSON ends early" exception, because it reads as empty.
Json ReadJson(const std::string& path) {
    return ParseJson(ReadFile(path));
}

} // namespace zt
