// SPDX-License-Identifier: MIT
// Runs the verifier (`zentaris-verify --verify FILE`; `zentaris-headless --verify FILE` takes
// the same arguments) on a submitted replay in a child process: argv only,
// its own process group, a time and an address-space limit; and the gate that lets at most
// N run at once with a bounded queue behind them.
#pragma once

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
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

// The play's identity in a report as its 32 bytes; std::nullopt when it has none (a verifier
// that cannot read the file) or it is not 64 hex digits.
std::optional<std::string> ReportedPlayId(const nlohmann::json& report);

VerifierOutcome RunVerifier(const std::string& verifier, const std::string& replay,
                            const VerifierLimits& limits);

class VerifyGate {
  public:
    VerifyGate(int workers, int queue) : free_(workers), queueMax_(queue) {}

    // A worker held for the guard's life: waits for one, or holds none at once when the
    // queue is already full.
    class Pass {
      public:
        explicit Pass(VerifyGate& gate) : gate_(gate.Enter() ? &gate : nullptr) {}
        ~Pass() {
            if (gate_) gate_->Leave();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        explicit operator bool() const { return gate_ != nullptr; }

      private:
        VerifyGate* gate_;
    };

  private:
    bool Enter();
    void Leave();

    std::mutex mutex_;
    std::condition_variable freed_;
    int free_, waiting_ = 0;
    const int queueMax_;
};
