// SPDX-License-Identifier: MIT
// Submissions per address in a sliding window, kept in this process: several server
// processes each count their own (docs/api.md says how to share it).
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimit {
  public:
    using Clock = std::chrono::steady_clock;
    RateLimit(size_t most, Clock::duration window) : most_(most), window_(window) {}
    // Counts one request from the address; false when it is over the limit (not counted).
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());

  private:
    size_t most_;
    Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> seen_;
    Clock::time_point lastSweep_{};
};
