/*
 * Reads and replaces small files whole. The writer fills a sibling ".tmp" file, then flushes,
 * closes and renames it in that order, so the new bytes are on the disk before `name` points to
 * them. The first failure skips the remaining steps but for the close, and the temporary file is
 * removed.
 */
#include "app/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t MaxSmallFile = 64 * 1024;

// The folder holding `name`, for the fsync that makes the rename itself durable.
std::string FolderOf(const std::string& name) {
    size_t slash = name.rfind('/');
    // "a/b" gives "a"; a slash at 0 needs its own case, as substr(0, 0) would be an empty path.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
}

} // namespace

bool ReadSmallFile(const char* name, std::string& text) {
    FILE* f = fopen(name, "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    text.clear();
    while (text.size() < MaxSmallFile && (n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    fclose(f);
    if (text.size() > MaxSmallFile) text.resize(MaxSmallFile);
    return true;
}

bool WriteFileAtomically(const char* name, const std::string& text) {
    std::string temp = std::string(name) + ".tmp";
    int error = 0;
    // Keeps only the first failure, so a later failing close cannot replace the reason printed.
    auto check = [&](bool ok) {
        if (!ok && !error) error = errno ? errno : EIO;
        return ok;
    };
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0);
    for (size_t done = 0; !error && done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        // Interrupted before a byte was written: try again from the same offset.
        if (n < 0 && errno == EINTR) continue;
        if (check(n > 0)) done += (size_t)n;
    }
    if (!error) check(fsync(fd) == 0);
    if (fd >= 0) check(close(fd) == 0);
    if (!error) check(rename(temp.c_str(), name) == 0);
    if (error) {
        fprintf(stderr, "zentaris: could not save %s: %s\n", name, strerror(error));
        unlink(temp.c_str());
        return false;
    }
    int dir = open(FolderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
