#include "support/test_support.h"

#include "platform/platform.h"
#include "platform/platform_control.h"
#include "app/assets.h"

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
    char* p = mkdtemp(tmpl);
    if (!p) throw std::runtime_error("mkdtemp failed");
    path = p;
}

TempDir::~TempDir() {
    if (getenv("ZENTARIS_KEEP_TEMP")) return;
    std::string cmd = "rm -rf '" + path + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", path.c_str());
}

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

void StartHeadless(unsigned int seed) {
    static bool started = false;
    PlatformConfig c;
    c.backend = PlatformBackend::Offscreen;
    c.seeded = true;
    c.seed = seed;
    c.mediaRoot = ZENTARIS_MEDIA_DIR;
    PlatformConfigure(c);
    if (started) return;
    if (InitMedia() != 0) throw std::runtime_error("InitMedia failed");
    started = true;
    // Fonts and sounds are closed before the process ends, so only real leaks are reported.
    std::atexit([] { EndMedia(); });
}

namespace {

std::vector<std::string> SplitLines(const std::string& all) {
    std::vector<std::string> out;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// What the platform writes into a memory stream while `run` runs.
std::string Collect(void (*attach)(FILE*), const std::function<void()>& run) {
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    attach(f);
    run();
    attach(nullptr);
    fclose(f);
    std::string all(buf, len);
    free(buf);
    return all;
}

} // namespace

std::vector<DrawnText> CaptureTexts(const std::function<void()>& draw) {
    std::vector<DrawnText> out;
    for (const std::string& line : SplitLines(Collect(PlatformCaptureTexts, draw))) {
        DrawnText t;
        int used = 0;
        if (sscanf(line.c_str(), "%d %d %d %d %d %d%n", &t.x, &t.y, &t.size, &t.r, &t.g, &t.b,
                   &used) == 6) {
            t.text = line.substr(used + 1); // one space before the text
            out.push_back(t);
        }
    }
    return out;
}

std::vector<std::string> CaptureTrace(const std::function<void()>& run) {
    std::string all = Collect(PlatformSetTraceFile, [&] {
        PlatformSetHandlerPhase(true);
        run();
        PlatformSetHandlerPhase(false);
    });
    std::vector<std::string> out;
    for (const std::string& line : SplitLines(all)) {
        size_t space = line.find(' ');
        if (space != std::string::npos) out.push_back(line.substr(space + 1));
    }
    return out;
}

void PrepareMedia(const TempDir& dir) {
    std::string media = dir / "media";
    mkdir(media.c_str(), 0755);
    if (DIR* d = opendir(ZENTARIS_MEDIA_DIR)) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                if (symlink((std::string(ZENTARIS_MEDIA_DIR) + "/" + e->d_name).c_str(),
                            (media + "/" + e->d_name).c_str()) != 0) {}
        closedir(d);
    }
    for (const char* name :
         {"soft-003.mp3", "loop2.mp3", "decide9.wav", "se-013.mp3", "cursor31.wav", "cursor12.wav",
          "status1.wav", "yooo.mp3", "buuu.wav", "surroundings_10.mp3"})
        if (!FileExists(media + "/" + name)) WriteFile(media + "/" + name, "");
}

void StartGameIn(const TempDir& dir, unsigned int seed) {
    PrepareMedia(dir);
    if (chdir(dir.path.c_str()) != 0) throw std::runtime_error("cannot enter " + dir.path);
    PlatformConfig c;
    c.backend = PlatformBackend::Offscreen;
    c.seeded = true;
    c.seed = seed;
    PlatformConfigure(c);
    if (InitMedia() != 0) throw std::runtime_error("InitMedia failed");
    LoadAssets();
}

bool FileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? buf : path;
}

static std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

int RunHeadless(const std::vector<std::string>& args, const std::string& stderrFile,
                const std::string& stdoutFile) {
    std::string cmd = Quote(ZENTARIS_HEADLESS);
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " 2>" + (stderrFile.empty() ? std::string("/dev/null") : Quote(stderrFile));
    if (!stdoutFile.empty()) cmd += " >" + Quote(stdoutFile);
    int status = system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
            std::istringstream words(line);
            std::string pass, ev;
            words >> pass >> ev;
            if (ev != event) continue;
        }
        out.push_back(line);
    }
    return out;
}

const Json& Json::operator[](const std::string& key) const {
    auto it = fields.find(key);
    if (it == fields.end()) throw std::runtime_error("no JSON field " + key);
    return it->second;
}

namespace {

struct Parser {
    const std::string& s;
    size_t i = 0;

    void Space() {
        while (i < s.size() && isspace((unsigned char)s[i])) ++i;
    }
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
        v.number = std::stod(s.substr(i, 40), &used);
        i += used;
        return v;
    }
};

} // namespace

Json ParseJson(const std::string& text) {
    Parser p{text};
    return p.Value();
}

Json ReadJson(const std::string& path) {
    return ParseJson(ReadFile(path));
}

} // namespace zt
