// SPDX-License-Identifier: MIT
// Errors that come again and again (every request while the database is down) on stderr:
// the first at once, then one line an interval saying how many more there were.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

class RepeatedErrors {
  public:
    using Clock = std::chrono::steady_clock;
    RepeatedErrors(FILE* out, Clock::duration interval) : out_(out), interval_(interval) {}
    void Note(const std::string& message, Clock::time_point now = Clock::now());
    // Writes the count held back once an interval has passed since the last line; `all`
    // writes it whatever the time (the server is stopping).
    void Flush(Clock::time_point now = Clock::now(), bool all = false);

  private:
    void WriteHeld(Clock::time_point now);
    FILE* out_;
    Clock::duration interval_;
    std::mutex mutex_;
    bool written_ = false;
    Clock::time_point writtenAt_{};
    long held_ = 0;
    std::string last_;
};
