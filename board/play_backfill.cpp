// SPDX-License-Identifier: MIT
#include "play_backfill.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {
// Taking and releasing the lock must use the same number, and so must every server on this
// database, or they would not wait for each other.
constexpr long long BackfillLock = 0x5a545049; // "ZTPI"
} // namespace

BackfillCounts FillPlayIds(ConnectionPool& pool, RunStore& store, const std::string& verifier,
                           const VerifierLimits& limits, int workers) {
    BackfillCounts counts;
    // An advisory lock of this kind belongs to the database session, so this connection stays
    // leased until the function ends. If the store draws on the same pool, the pool needs room for
    // at least one more, or the workers would wait forever.
    auto lockDb = pool.Take();
    pqxx::nontransaction(*lockDb).exec_params("SELECT pg_advisory_lock($1)", BackfillLock);
    // Declared after the lease and so destroyed before it: the lock is released while the
    // connection is still held. This also covers the early return and exceptions.
    struct Unlock {
        ConnectionPool::Lease& db;
        ~Unlock() {
            try {
                pqxx::nontransaction(*db).exec_params("SELECT pg_advisory_unlock($1)",
                                                      BackfillLock);
            } catch (...) {} // a lost connection has let the lock go with it
        }
    } unlock{lockDb};

    // Read only once the lock is held, so a server that waited sees what the other one settled and
    // usually returns at once.
    const std::vector<int64_t> ids = store.AwaitingPlayId();
    if (ids.empty()) return counts;
    fprintf(stderr,
            "zentaris-board: finding the plays of %zu runs stored before plays had these "
            "identities (each replay is verified once more)\n",
            ids.size());
    std::atomic<size_t> next{0};
    std::mutex settling; // one at a time, so two copies of a play never both look first
    std::string lastError;
    auto work = [&] {
        // The atomic increment gives each index to one worker, so no replay is verified twice.
        for (size_t i; (i = next++) < ids.size();) {
            try {
                std::optional<std::string> replay = store.Replay(ids[i]);
                if (!replay) continue;
                // Runs outside the `settling` lock, so the slow verifications go on side by side
                // and only the settling is serial.
                const VerifierOutcome v = RunVerifier(verifier, *replay, limits);
                const std::optional<std::string> play = ReportedPlayId(v.report);
                // Only a round played to its end has an identity; one that no longer plays
                // (unreadable, or not reproduced) never will, and is settled without one.
                const bool known = v.kind == VerifierOutcome::Reproduced && play;
                const bool settled = known || v.kind == VerifierOutcome::Unreadable ||
                                     v.kind == VerifierOutcome::Differs;
                std::lock_guard<std::mutex> lock(settling);
                // A run left unsettled keeps its place in the awaiting list, and the next start
                // tries it again.
                if (!settled) {
                    ++counts.retry;
                    lastError = v.detail.empty() ? "the verifier reported no playId" : v.detail;
                    continue;
                }
                switch (store.SettlePlayId(ids[i], known ? play : std::nullopt)) {
                case SettleOutcome::Kept:
                    ++counts.kept;
                    break;
                case SettleOutcome::TookOver: // the displaced copy was counted as kept
                case SettleOutcome::Superseded:
                    ++counts.superseded;
                    break;
                case SettleOutcome::Unknown:
                    ++counts.unknown;
                    break;
                case SettleOutcome::Gone:
                    break;
                }
            } catch (const std::exception& e) {
                // An exception leaving a thread would end the process, so it becomes a retry.
                // Unwinding has already released the lock taken in the try block, so taking it
                // again cannot deadlock.
                std::lock_guard<std::mutex> lock(settling);
                ++counts.retry;
                lastError = e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < workers && (size_t)t < ids.size(); ++t) threads.emplace_back(work);
    // After the joins, the counts and lastError can be read without the lock.
    for (std::thread& t : threads) t.join();
    fprintf(stderr,
            "zentaris-board: plays found: %d runs keep theirs, %d later copies moved to "
            "superseded_runs, %d replays no longer play (kept as they were)\n",
            counts.kept, counts.superseded, counts.unknown);
    if (counts.retry > 0)
        fprintf(stderr,
                "zentaris-board: %d runs could not be verified now and wait for the next start "
                "(%s)\n",
                counts.retry, lastError.c_str());
    return counts;
}
