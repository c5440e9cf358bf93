// SPDX-License-Identifier: MIT
#include "base/data_paths.h"

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// "/usr/bin/../share/zentaris" -> "/usr/share/zentaris". Only used on the program's own
// folder, whose symbolic links the kernel has already resolved, so dropping ".." is exact.
std::string Normalise(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeFolder(const char* home) {
    if (home && home[0] == '/') return home;
    const passwd* account = getpwuid(getuid());
    return account && account->pw_dir && account->pw_dir[0] == '/' ? account->pw_dir : "";
}

} // namespace

DataPaths FindDataPaths(const std::string& exeDir, const std::string& dataFromBin,
                        const char* xdgDataHome, const char* home) {
    DataPaths paths;
    // Executables are written to the top of the build tree, beside its CMakeCache.txt; no
    // installed copy ever has one beside it. Deciding by the media folder instead would take
    // a build tree whose parent happens to hold an installed share/zentaris for installed.
    if (Exists(exeDir + "/CMakeCache.txt")) {
        paths.media = exeDir + "/media";
        paths.records = exeDir;
        return paths;
    }
    paths.installed = true;
    std::string data = dataFromBin[0] == '/' ? dataFromBin : exeDir + "/" + dataFromBin;
    paths.media = (data[0] == '/' ? Normalise(data) : data) + "/media";
    // An empty or relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    std::string base;
    if (xdgDataHome && xdgDataHome[0] == '/') {
        base = WithoutTrailingSlashes(xdgDataHome);
    } else {
        std::string homeFolder = HomeFolder(home);
        if (homeFolder.empty()) return paths; // no records folder: the caller says so
        base = WithoutTrailingSlashes(homeFolder) + "/.local/share";
    }
    paths.records = (base == "/" ? "" : base) + "/zentaris";
    return paths;
}

std::string ProgramFolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string path(buf, (size_t)n);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeRecordsFolder(const std::string& path, std::string& error) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (!part.empty() && part.back() != '/' && mkdir(part.c_str(), 0700) != 0 &&
            errno != EEXIST) {
            error = part + ": " + strerror(errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        error = path + ": " + strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = path + ": " + strerror(ENOTDIR);
        return false;
    }
    return true;
}
