// SPDX-License-Identifier: MIT
#include "verifier.h"

#include "temp_files.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The replay in a private temporary file (mode 0600 from mkstemp), removed when done.
struct TempReplay {
    // Stays empty until mkstemp has made the file, so the destructor unlinks only what was
    // created.
    std::string path;
    bool ok = false;
    explicit TempReplay(const std::string& bytes) {
        std::string pattern = TempReplayPattern();
        // mkstemp writes the chosen name over the X's in place, which is why path is copied from
        // pattern only afterwards.
        int fd = mkstemp(pattern.data());
        if (fd < 0) return;
        path = pattern;
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += (size_t)n;
        }
        // close comes first in the condition so that it runs even after a short write; its own
        // failure counts too, since it can report a late write error.
        ok = close(fd) == 0 && done == bytes.size();
    }
    ~TempReplay() {
        if (!path.empty()) unlink(path.c_str());
    }
};

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecVerifier(const std::string& verifier, const std::string& file, int out,
                               const VerifierLimits& limits) {
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask survives exec, as does an ignored SIGPIPE, so both are reset here.
    sigprocmask(SIG_SETMASK, &none, nullptr); // the server blocks its stop signals
    signal(SIGPIPE, SIG_DFL);
    if (limits.memoryMiB > 0) {
        // MiB to bytes: 512 << 20 is 536870912. The hard limit is set as well, so an unprivileged
        // verifier cannot raise it again.
        rlimit as{(rlim_t)limits.memoryMiB << 20, (rlim_t)limits.memoryMiB << 20};
        setrlimit(RLIMIT_AS, &as);
    }
    rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    // The copy made by dup2 lacks the pipe's close-on-exec flag, so stdout stays open across exec.
    dup2(out, 1);
    dup2(devnull, 2);
    // No listening socket or client connection leaks into it.
    if (close_range(3, ~0u, 0) != 0)
        for (int fd = 3; fd < 65536; ++fd) close(fd);
    const char* argv[] = {verifier.c_str(), "--verify", file.c_str(), nullptr};
    execv(verifier.c_str(), const_cast<char* const*>(argv));
    // Reached only when execv failed. _exit skips the server's exit handlers and buffered output
    // copied by fork; 127 is above 2, so RunVerifier reports a failure.
    _exit(127);
}

// Truncates, so less than a millisecond left gives 0 and counts as expired.
int64_t MillisLeft(std::chrono::steady_clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now())
        .count();
}

} // namespace

std::optional<std::string> ReportedPlayId(const nlohmann::json& report) {
    auto i = report.find("playId");
    if (i == report.end() || !i->is_string()) return std::nullopt;
    const std::string& hex = i->get_ref<const std::string&>();
    if (hex.size() != 64) return std::nullopt;
    std::string bytes;
    // Two digits make one byte: "a5" is 10 * 16 + 5 = 165. Capital digits are refused.
    for (size_t k = 0; k < hex.size(); k += 2) {
        int v = 0;
        for (char c : hex.substr(k, 2)) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1;
            if (digit < 0) return std::nullopt;
            v = v * 16 + digit;
        }
        bytes += (char)v;
    }
    return bytes;
}

VerifierOutcome RunVerifier(const std::string& verifier, const std::string& replay,
                            const VerifierLimits& limits) {
    // Starts as Failed, so the early returns below need to set only the detail.
    VerifierOutcome outcome;
    TempReplay file(replay);
    if (!file.ok) {
        outcome.detail = "could not write the replay to a temporary file";
        return outcome;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        outcome.detail = "could not make a pipe";
        return outcome;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
    pid_t pid = fork();
    if (pid == 0) ExecVerifier(verifier, file.path, fds[1], limits);
    // While the parent held the write end, the read below would never see the end of the output.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        outcome.detail = "could not start the verifier";
        return outcome;
    }
    setpgid(pid, pid); // also here, so the group exists before any kill below

    // Its one line; more than a few KiB is not the verifier talking.
    std::string out;
    bool timedOut = false;
    for (;;) {
        int64_t left = MillisLeft(deadline);
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        int r = poll(&p, 1, (int)left);
        if (r < 0 && errno == EINTR) continue;
        // A poll that timed out goes back to the top, where the deadline test ends the loop.
        if (r <= 0) continue;
        char buf[4096];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Output past the cap is still read and dropped, so the child does not block on a full
        // pipe. The last chunk may carry out to 8191 + 4096 = 12287 bytes.
        if (out.size() < 8192) out.append(buf, (size_t)n);
    }
    close(fds[0]);
    int status = 0;
    // The end of output is not the end of the process: it may close stdout and run on. So its exit
    // is polled against the same deadline.
    while (!timedOut) {
        pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (w < 0 && errno != EINTR) break;
        if (MillisLeft(deadline) <= 0)
            timedOut = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (timedOut) {
        kill(-pid, SIGKILL); // the whole group: whatever it started goes too
        // Reaps the killed child, which would otherwise stay as a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        outcome.kind = VerifierOutcome::TimedOut;
        outcome.detail =
            "the verifier did not finish within " + std::to_string(limits.seconds) + " s";
        return outcome;
    }
    if (!WIFEXITED(status)) {
        outcome.detail = "the verifier ended by signal " + std::to_string(WTERMSIG(status));
        return outcome;
    }
    const int code = WEXITSTATUS(status);
    // With exceptions off, bad JSON gives a discarded value, which is_object then rejects.
    outcome.report = nlohmann::json::parse(out, nullptr, false);
    if (!outcome.report.is_object() || code > 2) {
        outcome.detail = "the verifier exited with " + std::to_string(code) + " without its report";
        return outcome;
    }
    outcome.kind = code == 0   ? VerifierOutcome::Reproduced
                   : code == 1 ? VerifierOutcome::Differs
                               : VerifierOutcome::Unreadable;
    return outcome;
}

bool VerifyGate::Enter() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The queue's size matters only when no worker is free: with a queue of 0, a free worker is
    // still taken at once.
    if (free_ == 0 && waiting_ >= queueMax_) return false;
    ++waiting_;
    // The wait releases the mutex, which lets Leave in, and tests free_ again on each waking.
    freed_.wait(lock, [&] { return free_ > 0; });
    --waiting_;
    --free_;
    return true;
}

void VerifyGate::Leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++free_;
    freed_.notify_one();
}
