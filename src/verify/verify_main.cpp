// SPDX-License-Identifier: MIT
// zentaris-verify [--verify] FILE: a replay played again with nothing but the game's rules
// and the null backend (no SDL, fonts or sound), for the world ranking, which runs one per
// submission. Prints what `zentaris-headless --verify FILE` prints, with the same exit codes;
// `--verify` is taken too, so a server runs either program with the same arguments.
#include "verify/verify_command.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--verify") --argc, ++argv;
    if (argc != 2 || !argv[1][0]) {
        fprintf(stderr, "zentaris-verify: expects one replay file (usage: zentaris-verify "
                        "[--verify] FILE)\n");
        return 2;
    }
    std::string path = argv[1];
    char cwd[4096];
    if (path[0] != '/' && getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
    PlatformConfig config;
    config.seeded = true;
    config.seed = 1;
    return VerifyCommand("zentaris-verify", path, config);
}
