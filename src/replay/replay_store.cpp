// SPDX-License-Identifier: MIT
#include "replay/replay_store.h"

#include "base/atomic_file.h"
#include "records/records_state.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string folder = "replays";
bool folderGiven = false; // named by the runner: perhaps shared with other runs

// ranked.txt, one "SCORE FILE" line per ranking entry that has a replay. Lines are only
// added during a run and are matched against the saved ranking at the next start, so a
// replay stays listed until the records that drop its entry have been saved.
struct RankedLine {
    uint32_t score;
    std::string file;
};
std::vector<RankedLine> ranked;
bool indexUnread = false; // ranked.txt is there but could not be read: nothing is pruned

constexpr const char* IndexName = "ranked.txt";
constexpr size_t IndexLimit = 1 << 20; // far beyond 1000 lines of the longest names

void Complain(const std::string& what, const std::string& path) {
    fprintf(stderr, "zentaris: cannot %s %s: %s\n", what.c_str(), path.c_str(), strerror(errno));
}

// A file is written as .NAME.tmp beside it, then renamed.
std::string TemporaryName(const std::string& name) {
    return "." + name + ".tmp";
}

bool MakeFolder() {
    if (mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST) return true;
    Complain("make the replay folder", folder);
    return false;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= (size_t)n;
    }
    return true;
}

// Beside the old file, synced, renamed over it, and the folder synced: a crash at any
// moment leaves either the old file or the new one.
bool WriteAtomically(const std::string& name, const void* data, size_t size) {
    if (!MakeFolder()) return false;
    const std::string path = folder + "/" + name, temp = folder + "/" + TemporaryName(name);
    // Always a fresh file: a FIFO or a link left in its place is never opened.
    unlink(temp.c_str());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Complain("write", temp);
        return false;
    }
    bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        Complain("write", path);
        unlink(temp.c_str());
        return false;
    }
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

void WriteIndex() {
    std::string text;
    for (const RankedLine& l : ranked) text += std::to_string(l.score) + " " + l.file + "\n";
    WriteAtomically(IndexName, text.data(), text.size());
}

// Only names the game gives are ever removed: YYYYMMDD-HHMMSS-SCORE[-N].ztr.
bool GameName(const std::string& name) {
    if (name.size() < 21 || name.compare(name.size() - 4, 4, ".ztr") != 0) return false;
    for (size_t i = 0; i + 4 < name.size(); ++i) {
        const char c = name[i];
        const bool dash = i == 8 || i == 15;
        if (dash ? c != '-' : !(isdigit((unsigned char)c) || (i > 16 && c == '-'))) return false;
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// ranked.txt's text: true when it was read or is not there; false, with why, otherwise.
bool ReadIndex(std::string& text, std::string& why) {
    const std::string path = folder + "/" + IndexName;
    std::string reason;
    const std::string shown = path[0] == '/' ? path : RecordsPath(path.c_str());
    FileRead read = ReadRecordsFile(path.c_str(), IndexLimit, text, reason);
    if (read == FileRead::Read || read == FileRead::Missing) return true;
    why = "cannot read the replay index " + shown + ": " + WhyNotRead(read, reason);
    return false;
}

} // namespace

void SetReplayFolder(const std::string& f) {
    folder = f;
    folderGiven = true;
}

bool IsReplayName(const std::string& name) {
    return GameName(name);
}

int RemoveReplayLeftovers() {
    if (folderGiven) return 0;
    return RemoveLeftovers(folder, [](const std::string& name) {
        if (name.size() < 6) return false;
        const std::string of = name.substr(1, name.size() - 5); // .OF.tmp
        return (GameName(of) || of == IndexName) && name == TemporaryName(of);
    });
}

const std::string& ReplayFolder() {
    return folder;
}

std::string NewReplayName(const Replay& replay) {
    time_t when = (time_t)replay.date;
    struct tm local;
    localtime_r(&when, &local);
    char stem[64];
    strftime(stem, sizeof stem, "%Y%m%d-%H%M%S", &local);
    // The total as the game shows it: the stored tens with a 0 appended.
    std::string base = std::string(stem) + "-" + std::to_string(replay.results.finalScore) + "0";
    std::string name = base + ".ztr";
    for (int n = 2; Exists(folder + "/" + name); ++n)
        name = base + "-" + std::to_string(n) + ".ztr";
    return name;
}

bool StoreReplay(const Replay& replay, const std::string& name) {
    std::vector<uint8_t> bytes = EncodeReplay(replay);
    return WriteAtomically(name, bytes.data(), bytes.size());
}

bool CheckReplayIndex(std::string& error) {
    std::string text;
    return ReadIndex(text, error);
}

void LoadRankedReplays() {
    std::vector<RankedLine> lines;
    std::string text, why;
    indexUnread = !ReadIndex(text, why);
    if (indexUnread)
        fprintf(stderr, "zentaris: %s; no replay is removed in this run\n", why.c_str());
    std::istringstream in(text);
    unsigned long score;
    std::string file;
    while (lines.size() < 1000 && in >> score >> file)
        if (GameName(file)) lines.push_back({(uint32_t)score, file});
    std::vector<RankedLine> kept;
    for (const RankEntry& e : gRecords.ranking) {
        for (RankedLine& l : lines) {
            if (l.file.empty() || l.score != e.score) continue;
            kept.push_back(l);
            l.file.clear(); // one entry per line
            break;
        }
    }
    const bool changed = kept.size() != lines.size();
    ranked = kept;
    if (changed) WriteIndex();
}

void RankReplay(uint32_t score, const std::string& name) {
    ranked.push_back({score, name});
    WriteIndex();
}

void PruneReplays() {
    if (indexUnread) return; // which replays are ranked is not known
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (!GameName(name)) continue;
        bool isRanked = false;
        for (const RankedLine& l : ranked) isRanked = isRanked || l.file == name;
        if (!isRanked) names.push_back(name);
    }
    closedir(dir);
    if ((int)names.size() <= KeptUnrankedReplays) return;
    // The names begin with the date, so the newest sort last.
    std::sort(names.begin(), names.end());
    for (size_t i = 0; i + KeptUnrankedReplays < names.size(); ++i) {
        const std::string path = folder + "/" + names[i];
        if (unlink(path.c_str()) != 0) Complain("remove", path);
    }
}
