// SPDX-License-Identifier: MIT
#include "rate_limit.h"

bool RateLimit::Allow(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Now and then forget addresses that have gone quiet, so the map stays small.
    if (now - lastSweep_ > window_) {
        for (auto i = seen_.begin(); i != seen_.end();) {
            if (i->second.empty() || now - i->second.back() >= window_)
                i = seen_.erase(i);
            else
                ++i;
        }
        lastSweep_ = now;
    }
    std::deque<Clock::time_point>& times = seen_[address];
    while (!times.empty() && now - times.front() >= window_) times.pop_front();
    if (times.size() >= most_) return false;
    times.push_back(now);
    return true;
}
