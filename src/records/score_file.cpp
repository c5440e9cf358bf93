// SPDX-License-Identifier: MIT
// Reading "score.zts" at start-up and saving it: on leaving the ranking screen and, when the
// records changed since, at shutdown. A save never loses what the file held: the new text
// replaces it atomically, a file that could not be read keeps its bytes in
// "score.zts.damaged" first (the copies kept before move to ".1", ".2", ...), and one that
// cannot be read at all is never saved over.
#include "records/records.h"

#include "base/atomic_file.h"
#include "base/session_state.h"
#include "platform/platform.h"
#include "records/score_format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

const char* const FileName = "score.zts";
const char* const DamagedName = "score.zts.damaged";
// score.zts.damaged and .1 to .4 after it, the oldest last: enough to go back a few
// damagings, never a folder filling up.
constexpr int KeptDamagedCopies = 5;
// A real file is under 1 KB; a huge one is damaged anyway.
const size_t ReadLimit = 1 << 20;

// What the file holds, as far as this run knows.
struct SavedRecords {
    RankEntry ranking[10];
    int storyResult;
    int drawSpeed;
};

struct FileState {
    SavedRecords saved = {};
    bool damaged = false;    // read but not as the game writes it: keep its bytes before a save
    bool unreadable = false; // there but unreadable: never saved over in this run
    std::string unreadableReason;
};

FileState scoreFile; // the file's side of the records, not game state

SavedRecords Current() {
    SavedRecords r = {};
    memcpy(r.ranking, gRecords.ranking, sizeof r.ranking);
    r.storyResult = gRecords.storyResult;
    r.drawSpeed = gSession.drawSpeed;
    return r;
}

std::string DamagedCopy(int n) {
    return n == 0 ? DamagedName : DamagedName + ("." + std::to_string(n));
}

// Makes room for a new copy: each kept one moves a number up, the oldest of them goes.
bool ShiftDamagedCopies(std::string& reason) {
    for (int n = KeptDamagedCopies - 1; n >= 1; --n) {
        const std::string from = DamagedCopy(n - 1), to = DamagedCopy(n);
        if (rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) {
            reason = "cannot rename " + from + " to " + to + ": " + strerror(errno);
            return false;
        }
    }
    return true;
}

bool IsRegularFile(const char* name) {
    struct stat st;
    return stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

// Before the first save over a damaged file its bytes go to "score.zts.damaged", the copies
// already there moving up. False when they could not be kept: the save must not replace them
// then.
bool KeepDamagedBytes() {
    std::string reason;
    FileRead copy = FileRead::NotRegular; // no bytes to keep: the older copies stay put
    if (IsRegularFile(FileName))
        copy = ShiftDamagedCopies(reason) ? CopyRecordsFile(FileName, DamagedName, reason)
                                          : FileRead::Unreadable;
    if (copy == FileRead::Unreadable) {
        fprintf(stderr, "zentaris: could not save %s: cannot keep its old contents in %s: %s\n",
                RecordsPath(FileName).c_str(), DamagedName, reason.c_str());
        return false;
    }
    if (copy == FileRead::Read)
        fprintf(stderr, "zentaris: %s could not be read; its old contents are kept in %s\n",
                RecordsPath(FileName).c_str(), RecordsPath(DamagedName).c_str());
    scoreFile.damaged = false;
    return true;
}

} // namespace

void ReadScoreFile() {
    TraceEvent("read score.zts");
    scoreFile = FileState{};
    std::string text, reason;
    switch (ReadRecordsFile(FileName, ReadLimit, text, reason)) {
    case FileRead::Missing:
        FillDefaultRecords();
        break;
    case FileRead::Unreadable:
        FillDefaultRecords();
        scoreFile.unreadable = true;
        scoreFile.unreadableReason = reason;
        fprintf(stderr, "zentaris: cannot read %s (%s); this run will not save over it\n",
                RecordsPath(FileName).c_str(), reason.c_str());
        break;
    case FileRead::NotRegular:
        fprintf(stderr, "zentaris: %s is not a regular file; it counts as damaged\n",
                RecordsPath(FileName).c_str());
        ReadScoreText("");
        scoreFile.damaged = true;
        break;
    case FileRead::Read:
        scoreFile.damaged = ReadScoreText(text) != ScoreDecode::Clean;
        break;
    }
    scoreFile.saved = Current();
}

void WriteScoreFile() {
    TraceEvent("write score.zts");
    if (scoreFile.unreadable) {
        fprintf(stderr, "zentaris: could not save %s: it could not be read at start (%s)\n",
                RecordsPath(FileName).c_str(), scoreFile.unreadableReason.c_str());
        return;
    }
    const std::string text = ScoreText();
    if (scoreFile.damaged && !KeepDamagedBytes()) return;
    std::string reason;
    if (!ReplaceRecordsFile(FileName, text, reason)) {
        fprintf(stderr, "zentaris: could not save %s: %s\n", RecordsPath(FileName).c_str(),
                reason.c_str());
        return;
    }
    if (!reason.empty()) // saved, but the rename may not survive a power cut
        fprintf(stderr, "zentaris: saved %s, but %s\n", RecordsPath(FileName).c_str(),
                reason.c_str());
    scoreFile.saved = Current();
}

int RemoveScoreLeftovers() {
    int removed = 0;
    for (const char* name : {FileName, DamagedName}) removed += RemoveLeftover(TemporaryOf(name));
    return removed;
}

void SaveRecordsIfChanged() {
    const SavedRecords now = Current();
    if (memcmp(&now, &scoreFile.saved, sizeof now) != 0) WriteScoreFile();
}
