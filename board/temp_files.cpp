// SPDX-License-Identifier: MIT
#include "temp_files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string Prefix = "zentaris-board-";
constexpr size_t RandomPart = 6; // mkstemp's XXXXXX

// The pid in a board's file name: 0 for the older names without one, -1 for a name that
// is not a board's.
long OwnerPid(const std::string& name) {
    if (name.compare(0, Prefix.size(), Prefix) != 0) return -1;
    const std::string rest = name.substr(Prefix.size());
    if (rest.size() == RandomPart) return rest.find('-') == std::string::npos ? 0 : -1;
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || rest.size() - dash - 1 != RandomPart) return -1;
    long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) return -1;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid > 0 ? pid : -1;
}

bool Running(long pid) {
    return kill((pid_t)pid, 0) == 0 || errno != ESRCH;
}

} // namespace

std::string TempFolder() {
    const char* dir = getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

std::string TempReplayPattern() {
    return TempFolder() + "/" + Prefix + std::to_string(getpid()) + "-XXXXXX";
}

int RemoveStaleTempFiles(const std::string& folder, std::chrono::seconds minAge) {
    DIR* d = opendir(folder.c_str());
    if (!d) return 0;
    const time_t before = time(nullptr) - (time_t)minAge.count();
    int removed = 0;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        const long pid = OwnerPid(name);
        if (pid < 0 || pid == getpid()) continue;
        // A file in flight lives no longer than one verification, and its server runs; a
        // pid that ended may live on in another pid namespace sharing this folder, so the
        // age is asked too.
        struct stat st;
        if (fstatat(dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_mtime > before)
            continue;
        if (pid > 0 && Running(pid)) continue;
        if (unlinkat(dirfd(d), name.c_str(), 0) == 0) ++removed;
    }
    closedir(d);
    return removed;
}
