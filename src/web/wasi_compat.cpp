// SPDX-License-Identifier: MIT
// The POSIX calls the game makes that WASI has no place for: one user without an account
// entry, and files that cannot be locked (one page runs one game).
#include <cerrno>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

extern "C" {

uid_t getuid() {
    return 0;
}

passwd* getpwuid(uid_t) {
    return nullptr;
}

int flock(int, int) {
    errno = ENOSYS;
    return -1;
}

} // extern "C"
