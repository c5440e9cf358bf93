// SPDX-License-Identifier: MIT
#include "top_cache.h"

// Keeps ranking pages and the run count for a set time, both under one mutex. Get and Total look
// there first, run the caller's query without the lock, then store the result stamped with the
// time the query ended; Forget drops both.
TopPage TopCache::Get(int limit, int64_t offset, const std::function<TopPage()>& read) {
    const auto key = std::make_pair(limit, offset);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto i = pages_.find(key);
        if (i != pages_.end() && Clock::now() - i->second.at < keep_) return i->second.page;
    }
    // Read outside the lock; two readers of a stale page may both read it, which is harmless.
    TopPage page = read();
    std::lock_guard<std::mutex> lock(mutex_);
    // At 256 pages the whole map goes, fresh pages included.
    if (pages_.size() >= MaxEntries) pages_.clear();
    pages_[key] = Entry{Clock::now(), page};
    return page;
}

int64_t TopCache::Total(const std::function<int64_t()>& count) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (total_ >= 0 && Clock::now() - totalAt_ < keep_) return total_;
    }
    const int64_t n = count();
    std::lock_guard<std::mutex> lock(mutex_);
    total_ = n;
    totalAt_ = Clock::now();
    return n;
}

void TopCache::Forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    pages_.clear();
    total_ = -1;
}
