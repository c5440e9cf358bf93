// SPDX-License-Identifier: MIT
// zentaris-headless as a child process of a test: run to its end with its stderr caught and,
// if asked, a limit set in the child first; or left running in the background.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zt {

struct RunnerResult {
    int code; // exit code, -1 when ended by a signal
    std::string err;
};

// Starts the runner with stderr on `errFd` and stdout discarded; `inChild` runs in the child
// just before the program starts.
inline pid_t SpawnRunner(const std::vector<std::string>& args, int errFd,
                         const std::function<void()>& inChild = {}) {
    std::string exe = ZENTARIS_HEADLESS;
    std::vector<std::string> all = {exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A sanitizer build's leak checker lists the suppressions it used on stderr at exit;
    // the tests read the game's own lines there.
    std::string lsan = getenv("LSAN_OPTIONS") ? getenv("LSAN_OPTIONS") : "";
    lsan += (lsan.empty() ? "" : ":") + std::string("print_suppressions=0");
    pid_t pid = fork();
    if (pid == 0) {
        setenv("LSAN_OPTIONS", lsan.c_str(), 1);
        if (inChild) inChild();
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(errFd < 0 ? null : errFd, 2);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

inline int ExitCode(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline RunnerResult RunRunner(const std::vector<std::string>& args,
                              const std::function<void()>& inChild = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {-2, "no pipe"};
    pid_t pid = SpawnRunner(args, pipeFds[1], inChild);
    close(pipeFds[1]);
    RunnerResult r{0, ""};
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) r.err.append(buf, (size_t)n);
    close(pipeFds[0]);
    r.code = ExitCode(pid);
    return r;
}

} // namespace zt
