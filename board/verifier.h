// Runs `zentaris-headless --verify` on a submitted replay in a child process: argv only,
// its own process group, a time and an address-space limit; and the gate that lets at most
// N run at once with a bounded queue behind them.
#pragma once

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

struct VerifierLimits {
    int seconds = 5;
    long memoryMiB = 512; // 0: none (a sanitizer build's verifier maps terabytes of shadow)
};

struct VerifierOutcome {
    enum Kind {
        Reproduced, // exit 0
        Differs,    // exit 1
        Unreadable, // exit 2
        TimedOut,   // killed at the time limit
        Failed      // could not run, crashed, or printed something else
    } kind = Failed;
    nlohmann::json report; // the verifier's JSON line, when it printed one
    std::string detail;    // why, for Failed
};

VerifierOutcome RunVerifier(const std::string& verifier, const std::string& replay,
                            const VerifierLimits& limits);

class VerifyGate {
  public:
    VerifyGate(int workers, int queue) : free_(workers), queueMax_(queue) {}
    // Waits for a free worker; false at once when the queue is already full.
    bool Enter();
    void Leave();

  private:
    std::mutex mutex_;
    std::condition_variable freed_;
    int free_, waiting_ = 0;
    const int queueMax_;
};
