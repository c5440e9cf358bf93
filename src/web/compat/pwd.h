// SPDX-License-Identifier: MIT
// WASI has no user accounts: the declarations the game's home-folder lookup needs.
#pragma once

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

struct passwd {
    char* pw_name;
    char* pw_dir;
};
uid_t getuid(void);
struct passwd* getpwuid(uid_t uid);

#ifdef __cplusplus
}
#endif
