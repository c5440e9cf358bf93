// SPDX-License-Identifier: MIT
#include "base/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Writer = std::function<bool(int fd, const std::string& tmp, std::string& reason)>;

// Reads errno, so it has to be called straight after the failing call, before a close or unlink
// can change it.
std::string Failed(const char* what, const std::string& name) {
    return std::string(what) + " " + name + ": " + strerror(errno);
}

// Only a regular file is opened: a FIFO would wait for a writer and a device never ends.
// The open itself does not wait either, for whatever replaced the file after the check.
FileRead OpenRegular(const char* name, int& fd, std::string& reason) {
    // stat follows links, so a link to a regular file is accepted.
    struct stat st;
    if (stat(name, &st) != 0) {
        if (errno == ENOENT) return FileRead::Missing;
        reason = strerror(errno);
        return FileRead::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) return FileRead::NotRegular;
    fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // The file can vanish between the check and the open; that counts as missing too.
        if (errno == ENOENT) return FileRead::Missing;
        reason = strerror(errno);
        return FileRead::Unreadable;
    }
    // Checks what was really opened, as the name may have changed hands since stat. The descriptor
    // is closed here because callers own one only when the result is Read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return FileRead::NotRegular;
    }
    return FileRead::Read;
}

// A write may take only part of the bytes, so this loops until none are left: if 4096 of 10000 are
// taken, the next turn offers the other 5904.
bool WriteAll(int fd, const char* p, size_t n, const std::string& tmp, std::string& reason) {
    while (n > 0) {
        ssize_t done = write(fd, p, n);
        // Interrupted before anything was written, so the same bytes are offered again.
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the message.
            if (done == 0) errno = EIO;
            reason = Failed("cannot write", tmp);
            return false;
        }
        p += done;
        n -= (size_t)done;
    }
    return true;
}

// Writes a temporary file in full and then renames it over `name`, so a reader finds either the
// old content or the new, never half of it. The temporary name lies in the same folder, because
// rename cannot cross file systems.
bool Replace(const char* name, const Writer& writeAll, std::string& reason) {
    const std::string tmp = TemporaryOf(name);
    // Always a fresh file: a stale one left by a crash, or a link planted in its place, is
    // never written through.
    unlink(tmp.c_str());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = Failed("cannot create", tmp);
        return false;
    }
    bool ok = writeAll(fd, tmp, reason);
    // The data must reach the disk before the rename; otherwise a power cut could leave the final
    // name on an empty or partial file.
    if (ok && fsync(fd) != 0) {
        reason = Failed("cannot write", tmp);
        ok = false;
    }
    // Closes the file in every case, but replaces `reason` only if nothing had failed before, so
    // the first error is the one reported.
    if (close(fd) != 0 && ok) {
        reason = Failed("cannot write", tmp);
        ok = false;
    }
    if (ok && rename(tmp.c_str(), name) != 0) {
        reason = Failed(("cannot rename " + tmp + " to").c_str(), name);
        ok = false;
    }
    // Every failure after the file was created ends here: the temporary file goes and the file
    // called `name` is as it was.
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    // The rename is only on the disk once the folder is.
    reason.clear();
    // Syncs the working folder, so `name` has to be a plain file name in it.
    int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a failure here leaves a note in `reason` and the result
    // stays true. EINVAL is let pass: some file systems cannot sync a folder.
    if (dir < 0 || (fsync(dir) != 0 && errno != EINVAL))
        reason = Failed("cannot sync the folder of", name);
    if (dir >= 0) close(dir);
    return true;
}

} // namespace

// A file longer than `limit` is cut there and still gives Read. After a read error `bytes` holds
// what had arrived, so the result has to be checked first.
FileRead ReadRecordsFile(const char* name, size_t limit, std::string& bytes, std::string& reason) {
    bytes.clear();
    int fd = -1;
    FileRead result = OpenRegular(name, fd, reason);
    if (result != FileRead::Read) return result;
    char buf[4096];
    while (bytes.size() < limit) {
        // Asks for no more than is still allowed: with a limit of 5000, first 4096 and then 904.
        size_t want = limit - bytes.size() < sizeof buf ? limit - bytes.size() : sizeof buf;
        ssize_t n = read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = strerror(errno);
            result = FileRead::Unreadable;
            break;
        }
        if (n == 0) break;
        bytes.append(buf, (size_t)n);
    }
    close(fd);
    return result;
}

std::string TemporaryOf(const std::string& name) {
    return name + ".tmp";
}

// lstat looks at the name itself, so a link or a folder is left alone and gives false.
bool RemoveLeftover(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0;
}

int RemoveLeftovers(const std::string& folder, bool (*isLeftover)(const std::string& name)) {
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened counts as one with nothing to remove.
    if (!dir) return 0;
    std::vector<std::string> names; // removed once the listing is done
    while (dirent* e = readdir(dir))
        if (isLeftover(e->d_name)) names.push_back(e->d_name);
    closedir(dir);
    int removed = 0;
    for (const std::string& name : names) removed += RemoveLeftover(folder + "/" + name);
    return removed;
}

// OpenRegular sets no `reason` for the first two results, so they get fixed words here.
std::string WhyNotRead(FileRead result, const std::string& reason) {
    switch (result) {
    case FileRead::Missing:
        return strerror(ENOENT);
    case FileRead::NotRegular:
        return "not a regular file";
    default:
        return reason;
    }
}

bool ReplaceRecordsFile(const char* name, const std::string& bytes, std::string& reason) {
    return Replace(
        name,
        [&](int fd, const std::string& tmp, std::string& why) {
            return WriteAll(fd, bytes.data(), bytes.size(), tmp, why);
        },
        reason);
}

FileRead CopyRecordsFile(const char* from, const char* to, std::string& reason) {
    int in = -1;
    // The source is opened before the target is touched, so a missing source leaves the target as
    // it was.
    FileRead result = OpenRegular(from, in, reason);
    if (result != FileRead::Read) return result;
    bool ok = Replace(
        to,
        [&](int out, const std::string& tmp, std::string& why) {
            char buf[65536];
            for (;;) {
                ssize_t n = read(in, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                // Returning false makes Replace drop the half-written copy.
                if (n < 0) {
                    why = Failed("cannot read", from);
                    return false;
                }
                if (n == 0) return true;
                if (!WriteAll(out, buf, (size_t)n, tmp, why)) return false;
            }
        },
        reason);
    close(in);
    // Unreadable also covers a failure to write the target; `reason` tells which it was.
    return ok ? FileRead::Read : FileRead::Unreadable;
}

// In the root folder the "/" is dropped first, giving "/settings.ini" and not "//settings.ini". If
// the working folder cannot be told, the bare name is returned.
std::string RecordsPath(const char* name) {
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return name;
    std::string dir = buf;
    return (dir == "/" ? "" : dir) + "/" + name;
}
