// SPDX-License-Identifier: MIT
#include "records/records_folder.h"

#include "base/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char* const LockName = "zentaris.lock";

int lockFd = -1; // open for the whole run; closing it would let a second copy in

} // namespace

bool TakeRecordsFolder(std::string& busy) {
    signal(SIGXFSZ, SIG_IGN);
    if (lockFd >= 0) return true;
    int fd = open(LockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) fd = open(LockName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // A folder that cannot even hold the lock file cannot have the records saved in it
    // either, so two copies cannot overwrite each other there.
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        close(fd);
        if (!held) return true; // no locks on this file system: nothing to hold
        std::string dir = RecordsPath("");
        if (dir.size() > 1) dir.pop_back();
        busy = "zentaris: already running with the records in " + dir;
        fprintf(stderr, "%s\n", busy.c_str());
        return false;
    }
    lockFd = fd;
    return true;
}

bool RecordsFolderHeld() {
    return lockFd >= 0;
}
