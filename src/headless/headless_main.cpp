// zentaris-headless: the game off-screen, driven by a key script, with state dumps,
// screenshots, text captures and a trace. Same seed and keys give the same run, on the
// off-screen backend (the window's pixels) or, with --null, on the null one (no drawing).
#include "app/main_loop.h"
#include "headless/key_script.h"
#include "headless/state_dump.h"
#include "platform/platform_control.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Runner {
    unsigned long long frames = ULLONG_MAX;
    std::vector<KeyRange> keys;
    std::multimap<unsigned int, std::string> shots, dumps, texts;
    FILE* textFile = nullptr;
};

void Usage(const char* message) {
    fprintf(stderr,
            "zentaris-headless: %s (usage: zentaris-headless [--dir DIR] [--seed N] [--frames N] "
            "[--keys FILE] [--realtime] [--null] [--shot N:FILE.png]... [--dump N:FILE.json]... "
            "[--texts N:FILE]... [--trace FILE])\n",
            message);
    exit(2);
}

bool ParseUnsigned(const char* s, unsigned long long max, unsigned long long& out) {
    if (!*s) return false;
    for (const char* p = s; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    errno = 0;
    out = strtoull(s, nullptr, 10);
    return errno == 0 && out <= max;
}

std::string Absolute(const std::string& path, const std::string& cwd) {
    return !path.empty() && path[0] == '/' ? path : cwd + "/" + path;
}

void AddPassFile(std::multimap<unsigned int, std::string>& into, const char* arg,
                 const std::string& cwd, const char* option) {
    const char* colon = strchr(arg, ':');
    unsigned long long pass;
    if (!colon || !ParseUnsigned(std::string(arg, colon).c_str(), UINT_MAX, pass) || !colon[1])
        Usage((std::string(option) + " expects N:FILE").c_str());
    into.emplace((unsigned int)pass, Absolute(colon + 1, cwd));
}

bool IsDir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExecutableDir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    std::string s = buf;
    return s.substr(0, s.rfind('/'));
}

bool BeforePass(unsigned int pass, void* context) {
    Runner& r = *static_cast<Runner*>(context);
    if (pass >= r.frames) return false;
    int bits, keys;
    bool escape;
    KeysForPass(r.keys, pass, bits, escape, keys);
    PlatformSetKeys(bits, escape, keys);
    auto t = r.texts.equal_range(pass);
    if (t.first != t.second) {
        r.textFile = fopen(t.first->second.c_str(), "w");
        if (!r.textFile)
            fprintf(stderr, "zentaris-headless: cannot write %s\n", t.first->second.c_str());
        PlatformCaptureTexts(r.textFile);
    }
    return true;
}

void AfterPass(unsigned int pass, void* context) {
    Runner& r = *static_cast<Runner*>(context);
    if (r.textFile) {
        PlatformCaptureTexts(nullptr);
        fclose(r.textFile);
        r.textFile = nullptr;
        // Further --texts files for the same pass get a copy.
        auto t = r.texts.equal_range(pass);
        std::string first = t.first->second;
        for (auto i = std::next(t.first); i != t.second; ++i) {
            std::ifstream src(first, std::ios::binary);
            std::ofstream dst(i->second, std::ios::binary);
            dst << src.rdbuf();
        }
    }
    auto s = r.shots.equal_range(pass);
    for (auto i = s.first; i != s.second; ++i)
        if (PlatformSaveFrame(i->second.c_str()) != 0)
            fprintf(stderr, "zentaris-headless: cannot write %s\n", i->second.c_str());
    auto d = r.dumps.equal_range(pass);
    for (auto i = d.first; i != d.second; ++i) {
        FILE* f = fopen(i->second.c_str(), "w");
        if (!f) {
            fprintf(stderr, "zentaris-headless: cannot write %s\n", i->second.c_str());
            continue;
        }
        WriteStateJson(f);
        fclose(f);
    }
}

} // namespace

int main(int argc, char** argv) {
    Runner runner;
    PlatformConfig config;
    config.backend = PlatformBackend::Offscreen;
    config.seeded = true;
    config.seed = 1;
    std::string dir, keysFile, traceFile;
    char cwdBuf[4096];
    std::string cwd = getcwd(cwdBuf, sizeof cwdBuf) ? cwdBuf : ".";

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage((a + " needs a value").c_str());
            return argv[++i];
        };
        unsigned long long n;
        if (a == "--dir")
            dir = value();
        else if (a == "--seed") {
            if (!ParseUnsigned(value(), UINT32_MAX, n)) Usage("--seed expects a number");
            config.seed = (uint32_t)n;
        } else if (a == "--frames") {
            if (!ParseUnsigned(value(), UINT_MAX, n)) Usage("--frames expects a number");
            runner.frames = n;
        } else if (a == "--keys")
            keysFile = Absolute(value(), cwd);
        else if (a == "--realtime")
            config.realtime = true;
        else if (a == "--null")
            config.backend = PlatformBackend::Null;
        else if (a == "--shot")
            AddPassFile(runner.shots, value(), cwd, "--shot");
        else if (a == "--dump")
            AddPassFile(runner.dumps, value(), cwd, "--dump");
        else if (a == "--texts")
            AddPassFile(runner.texts, value(), cwd, "--texts");
        else if (a == "--trace")
            traceFile = Absolute(value(), cwd);
        else
            Usage(("unknown argument " + a).c_str());
    }

    if (config.backend == PlatformBackend::Null && !runner.shots.empty())
        Usage("--shot needs pixels, and --null draws none");
    if (!keysFile.empty()) {
        std::ifstream in(keysFile);
        if (!in) Usage(("cannot read key script " + keysFile).c_str());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!ParseKeyScript(text.str(), runner.keys, error))
            Usage(("key script " + keysFile + ", " + error).c_str());
    }
    FILE* trace = nullptr;
    if (!traceFile.empty()) {
        trace = fopen(traceFile.c_str(), "w");
        if (!trace) Usage(("cannot write trace " + traceFile).c_str());
        setvbuf(trace, nullptr, _IOLBF, 0);
    }
    std::string exeMedia = ExecutableDir() + "/media";
    if (!dir.empty() && chdir(dir.c_str()) != 0) Usage(("cannot enter --dir " + dir).c_str());
    if (!IsDir("media")) config.mediaRoot = exeMedia;

    PlatformConfigure(config);
    PlatformSetTraceFile(trace);
    LoopHooks hooks;
    hooks.beforePass = BeforePass;
    hooks.afterPass = AfterPass;
    hooks.context = &runner;
    int code = RunGame(&hooks);
    if (trace) fclose(trace);
    return code;
}
