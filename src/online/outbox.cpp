// SPDX-License-Identifier: MIT
#include "online/outbox.h"

#include "base/atomic_file.h"
#include "replay/replay_file.h"
#include "replay/replay_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Keeps queued runs purely as files in one folder, so the directory listing is the queue and
// nothing is remembered in memory between calls. A run is written under an unused name, found
// again by listing, checked by decoding when it is read, and unlinked once it is settled.
const char* const OutboxFolder = "outbox";

namespace {

constexpr const char* Suffix = ".ztr";

bool HasSuffix(const std::string& name) {
    const size_t n = strlen(Suffix);
    return name.size() > n && name.compare(name.size() - n, n, Suffix) == 0;
}

// lstat reports a dangling link as taken too, where stat would make the name look free.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

bool QueueOutboxFile(const std::string& folder, const std::string& stem,
                     const std::vector<uint8_t>& bytes) {
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        fprintf(stderr, "zentaris: board: cannot make %s: %s\n", folder.c_str(), strerror(errno));
        return false;
    }
    // Only this thread adds files, so a free name stays free until the rename.
    std::string name = stem + Suffix;
    // Writing to a taken name would replace a run still waiting, so the search goes on: x.ztr,
    // x-2.ztr, x-3.ztr.
    for (int n = 2; Exists(folder + "/" + name); ++n)
        name = stem + "-" + std::to_string(n) + Suffix;
    const std::string path = folder + "/" + name;
    std::string reason;
    if (!ReplaceRecordsFile(path.c_str(), std::string(bytes.begin(), bytes.end()), reason)) {
        fprintf(stderr, "zentaris: board: cannot queue the run: %s\n", reason.c_str());
        return false;
    }
    // The new name must survive a power cut too: sync the outbox itself.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file is already in place by now, so failing to open or sync the folder does not fail the
    // call.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

std::vector<std::string> ListOutbox(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    // A folder not made yet counts as an empty queue.
    if (!dir) return names;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        struct stat st;
        if (name[0] == '.' || !HasSuffix(name)) continue;
        if (lstat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order, so the sort alone decides which run is sent first.
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadOutboxFile(const std::string& folder, const std::string& name, std::vector<uint8_t>& bytes,
                    std::string& reason) {
    const std::string path = folder + "/" + name;
    std::string data;
    // Asking for one byte past the limit lets a file of exactly MaxReplayBytes pass, while a
    // longer one is caught by the size check below.
    switch (ReadRecordsFile(path.c_str(), MaxReplayBytes + 1, data, reason)) {
    case FileRead::Read:
        break;
    case FileRead::Missing:
        reason = "gone";
        return false;
    case FileRead::NotRegular:
        reason = "not a file";
        return false;
    case FileRead::Unreadable:
        return false;
    }
    if (data.size() > MaxReplayBytes) {
        reason = "over 64 KiB";
        return false;
    }
    bytes.assign(data.begin(), data.end());
    Replay replay;
    // Decoding is only a check: the caller gets the file's own bytes, which are already filled in
    // when this fails.
    if (!DecodeReplay(bytes.data(), bytes.size(), replay, reason)) return false;
    if (!replay.named || replay.storyStep != 0) {
        reason = "not a named score-attack run";
        return false;
    }
    return true;
}

int RemoveOutboxLeftovers(const std::string& folder) {
    return RemoveLeftovers(folder, [](const std::string& name) {
        // x.ztr.tmp is cut to x.ztr, and a name of four characters or fewer to an empty one.
        const std::string of = name.substr(0, name.size() > 4 ? name.size() - 4 : 0);
        return IsReplayName(of) && name == TemporaryOf(of);
    });
}

bool RemoveOutboxFile(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name;
    // A file that is already gone counts as removed.
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    fprintf(stderr, "zentaris: board: cannot remove %s: %s\n", path.c_str(), strerror(errno));
    return false;
}
