// SPDX-License-Identifier: MIT
// Pages of the top list kept for a moment: most readers ask for the same first page, and a
// second's delay before a new run shows is no loss. Each server process keeps its own.
#pragma once

#include "store.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

class TopCache {
  public:
    using Clock = std::chrono::steady_clock;
    explicit TopCache(Clock::duration keep) : keep_(keep) {}
    // The page from the cache while fresh, else from `read` (and kept).
    TopPage Get(int limit, int64_t offset, const std::function<TopPage()>& read);
    // The number of runs, counted at most once per moment whatever page is asked for.
    int64_t Total(const std::function<int64_t()>& count);
    // A run stored by this process shows at once here.
    void Forget();

  private:
    struct Entry {
        Clock::time_point at;
        TopPage page;
    };
    static constexpr size_t MaxEntries = 256;
    Clock::duration keep_;
    std::mutex mutex_;
    std::map<std::pair<int, int64_t>, Entry> pages_;
    Clock::time_point totalAt_{};
    int64_t total_ = -1;
};
