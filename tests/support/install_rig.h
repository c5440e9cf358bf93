// SPDX-License-Identifier: MIT
// For the install and package suites: running commands, installing the built game into a
// temporary prefix, and what an installation must hold.
#pragma once

#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zt {

struct CommandResult {
    int code = -1; // exit code, -1 when it did not exit normally
    std::string out, err;
};

// Starts argv without a shell, its stdout and stderr going to the files ("" = /dev/null).
// env: "NAME=value" entries to set and "-NAME" entries to unset. With ownGroup the program
// leads a process group of its own, so everything it starts can be ended together.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& outFile, const std::string& errFile, bool ownGroup = false) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (ownGroup) setpgid(0, 0);
    int flags = O_WRONLY | O_CREAT | O_TRUNC;
    dup2(open(outFile.empty() ? "/dev/null" : outFile.c_str(), flags, 0644), 1);
    dup2(open(errFile.empty() ? "/dev/null" : errFile.c_str(), flags, 0644), 2);
    for (const std::string& entry : env)
        if (entry[0] == '-')
            unsetenv(entry.c_str() + 1);
        else
            putenv(strdup(entry.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Runs argv to its end and collects its exit code, stdout and stderr.
inline CommandResult RunCommand(const std::vector<std::string>& argv,
                                const std::vector<std::string>& env = {}) {
    TempDir io;
    CommandResult r;
    pid_t pid = Spawn(argv, env, io / "out", io / "err");
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.code = WEXITSTATUS(status);
    r.out = ReadFile(io / "out");
    r.err = ReadFile(io / "err");
    return r;
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Permission bits, -1 when the path does not exist.
inline int ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (int)(st.st_mode & 07777) : -1;
}

inline bool OnPath(const std::string& program) {
    return RunCommand({"sh", "-c", "command -v " + program}).code == 0;
}

inline std::string BuildDir() {
    std::string game = ZENTARIS_GAME;
    return game.substr(0, game.rfind('/'));
}

// The version the project declares, as --version and the package must report it.
inline std::string ProjectVersion() {
    std::smatch m;
    std::string cmake = ReadFile(std::string(ZENTARIS_SOURCE_DIR) + "/CMakeLists.txt");
    return std::regex_search(cmake, m, std::regex(R"(project\(Zentaris VERSION ([0-9.]+))"))
               ? m[1].str()
               : "<none>";
}

// `cmake --install` of the build into destdir + prefix.
inline CommandResult InstallInto(const std::string& destdir, const std::string& prefix) {
    return RunCommand({"cmake", "--install", BuildDir(), "--prefix", prefix},
                      {"DESTDIR=" + destdir});
}

// Every file below `root`, as paths relative to it.
inline void ListFiles(const std::string& root, std::set<std::string>& into,
                      const std::string& under = "") {
    DIR* d = opendir((root + under).c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string rel = under + "/" + name;
        struct stat st;
        if (lstat((root + rel).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            ListFiles(root, into, rel);
        else
            into.insert(rel.substr(1));
    }
    closedir(d);
}

// What an installation holds below its prefix: the game, the desktop files, and every media
// file the build made under share/zentaris/media.
inline std::set<std::string> ExpectedInstall() {
    std::set<std::string> files = {
        "bin/zentaris",
        "share/applications/zentaris.desktop",
        "share/icons/hicolor/64x64/apps/zentaris.png",
        "share/icons/hicolor/256x256/apps/zentaris.png",
        "share/icons/hicolor/scalable/apps/zentaris.svg",
        "share/metainfo/zentaris.metainfo.xml",
        "share/man/man6/zentaris.6.gz",
    };
    std::set<std::string> media;
    ListFiles(ZENTARIS_MEDIA_DIR, media);
    for (const std::string& m : media) files.insert("share/zentaris/media/" + m);
    return files;
}

} // namespace zt
