// SPDX-License-Identifier: MIT
#include "store.h"

namespace {

// The columns of a listed run, in the order ReadRow reads them.
const char* const RunColumns =
    "id, name, score, max_combo, max_frame_average, param_code, eaten, passes, "
    "to_char(submitted_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')";

// Reads by position, so a change to RunColumns must be made here too. The rank is no column, and
// the callers fill it in.
RunRow ReadRow(const pqxx::row& r) {
    RunRow run;
    run.id = r[0].as<int64_t>();
    run.name = r[1].as<std::string>();
    run.score = r[2].as<int64_t>();
    run.maxCombo = r[3].as<int>();
    run.maxFrameAverage = r[4].as<int>();
    run.paramCode = r[5].as<int>();
    run.eaten = r[6].as<int>();
    run.passes = r[7].as<int>();
    run.submittedAt = r[8].as<std::string>();
    return run;
}

// Every column of a stored run, as runs and superseded_runs both have them.
const char* const StoredColumns =
    "id, name, score, round_score, max_combo, max_frame_average, eaten, passes, end_reason, "
    "param_code, simulation_version, replay, sha256, submitted_by, submitted_at, play_id";

// Moves a run out of the ranking, noting the run that holds its play.
void Supersede(pqxx::transaction_base& tx, int64_t id, int64_t keptId) {
    // One column list serves both the INSERT and the SELECT, so the values cannot land in the
    // wrong columns. The copy must come before the DELETE, and the caller's commit makes the whole
    // move take effect at once.
    tx.exec_params(std::string("INSERT INTO superseded_runs (") + StoredColumns +
                       ", kept_id) SELECT " + StoredColumns + ", $2 FROM runs WHERE id = $1",
                   id, keptId);
    // Runs that gave way to this one earlier now point to its successor. If 9 gave way to 7 and 7
    // now gives way to 5, then 9 points to 5, not to a run that has left the ranking.
    tx.exec_params("UPDATE superseded_runs SET kept_id = $2 WHERE kept_id = $1", id, keptId);
    tx.exec_params("DELETE FROM runs WHERE id = $1", id);
}

// Runs ranked above this one: higher scores, then equal scores submitted earlier. Two
// counts, so each is a range of the ranking index.
int64_t RankOf(pqxx::transaction_base& tx, int64_t id) {
    // Three higher scores and one equal score submitted earlier make rank 3 + 1 + 1 = 5. The order
    // must stay the same as in Top, or a run's page and the list would disagree. An id not in runs
    // gives 0.
    pqxx::result r = tx.exec_params(
        "SELECT (SELECT count(*) FROM runs o WHERE o.score > me.score) + "
        "(SELECT count(*) FROM runs o WHERE o.score = me.score AND "
        "(o.submitted_at, o.id) < (me.submitted_at, me.id)) + 1 FROM runs me WHERE me.id = $1",
        id);
    return r.empty() ? 0 : r[0][0].as<int64_t>();
}

} // namespace

ConnectionPool::ConnectionPool(std::string conninfo, size_t size)
    : conninfo_(std::move(conninfo)), size_(size) {}

ConnectionPool::Lease ConnectionPool::Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    // open_ counts idle and lent connections together, so at most size_ exist at once. A caller
    // beyond that waits here until Give or a failed connect wakes it.
    freed_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
    if (!idle_.empty()) {
        std::unique_ptr<pqxx::connection> c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }
    // The place is taken before the lock is let go, so other callers cannot go over size_ while
    // this one connects. Connecting is slow and would otherwise hold up every Take and Give.
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<pqxx::connection>(conninfo_));
    } catch (...) {
        // A failed connect gives its place back and wakes one waiter, which might otherwise sleep
        // on though there is room. The caller still gets the exception.
        lock.lock();
        --open_;
        freed_.notify_one();
        throw;
    }
}

void ConnectionPool::Give(std::unique_ptr<pqxx::connection> c) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A connection the database dropped is not handed out again; the next Take opens one.
    if (c && c->is_open())
        idle_.push_back(std::move(c));
    else
        --open_;
    // Either branch makes room for one waiter: with an idle connection to take, or with a place to
    // open a new one.
    freed_.notify_one();
}

std::optional<int64_t> RunStore::FindBySha(const std::string& sha) {
    auto db = pool_.Take();
    pqxx::read_transaction tx(*db);
    pqxx::result r =
        tx.exec_params("SELECT id FROM runs WHERE sha256 = $1", pqxx::binarystring(sha));
    if (r.empty()) return std::nullopt;
    return r[0][0].as<int64_t>();
}

InsertOutcome RunStore::Insert(const VerifiedRun& run, const std::string& replay,
                               const std::string& sha, const std::string& address, RunRow& stored) {
    auto db = pool_.Take();
    pqxx::work tx(*db);
    // ON CONFLICT without a target covers every unique constraint, and no returned row means one
    // was hit. Leaving the check to the database means two simultaneous submissions of one run
    // cannot both get in, as they could with a lookup first.
    pqxx::result r = tx.exec_params(
        "INSERT INTO runs (name, score, round_score, max_combo, max_frame_average, eaten, passes, "
        "end_reason, param_code, simulation_version, replay, sha256, submitted_by, play_id) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13::inet, $14) "
        "ON CONFLICT DO NOTHING RETURNING id",
        run.name, run.score, run.roundScore, run.maxCombo, run.maxFrameAverage, run.eaten,
        run.passes, run.endReason, run.paramCode, run.simulationVersion, pqxx::binarystring(replay),
        pqxx::binarystring(sha), address, pqxx::binarystring(run.playId));
    if (r.empty()) {
        // The play and the file may match different runs, and the earliest submitted is reported.
        // Only the id of `stored` is set here, and it is 0 when no match is found. Returning
        // without a commit rolls back, and nothing had been written.
        pqxx::result old = tx.exec_params(
            "SELECT id FROM runs WHERE play_id = $1 OR sha256 = $2 ORDER BY submitted_at, id "
            "LIMIT 1",
            pqxx::binarystring(run.playId), pqxx::binarystring(sha));
        stored.id = old.empty() ? 0 : old[0][0].as<int64_t>();
        return InsertOutcome::Duplicate;
    }
    const int64_t id = r[0][0].as<int64_t>();
    // Read back because the id and submission time come from the database and not from `run`.
    // RankOf sees the new row, as it runs in the same transaction.
    pqxx::result row =
        tx.exec_params(std::string("SELECT ") + RunColumns + " FROM runs WHERE id = $1", id);
    stored = ReadRow(row[0]);
    stored.rank = RankOf(tx, id);
    tx.commit();
    return InsertOutcome::Stored;
}

TopPage RunStore::Top(int limit, int64_t offset) {
    auto db = pool_.Take();
    pqxx::read_transaction tx(*db);
    TopPage page;
    // The id settles ties in score and time, so the order is fixed and a run does not drift
    // between pages.
    pqxx::result r =
        tx.exec_params(std::string("SELECT ") + RunColumns +
                           " FROM runs ORDER BY score DESC, submitted_at, id LIMIT $1 OFFSET $2",
                       limit, offset);
    for (size_t i = 0; i < r.size(); ++i) {
        page.runs.push_back(ReadRow(r[i]));
        // Ranks follow from the position: with offset 100, the first row is rank 101. The page's
        // total is not set here.
        page.runs.back().rank = offset + (int64_t)i + 1;
    }
    return page;
}

int64_t RunStore::Count() {
    auto db = pool_.Take();
    pqxx::read_transaction tx(*db);
    return tx.exec("SELECT count(*) FROM runs")[0][0].as<int64_t>();
}

std::optional<RunRow> RunStore::Run(int64_t id) {
    auto db = pool_.Take();
    pqxx::read_transaction tx(*db);
    pqxx::result r =
        tx.exec_params(std::string("SELECT ") + RunColumns + " FROM runs WHERE id = $1", id);
    if (r.empty()) return std::nullopt;
    RunRow run = ReadRow(r[0]);
    run.rank = RankOf(tx, id);
    return run;
}

std::optional<std::string> RunStore::Replay(int64_t id) {
    auto db = pool_.Take();
    pqxx::read_transaction tx(*db);
    pqxx::result r = tx.exec_params("SELECT replay FROM runs WHERE id = $1", id);
    if (r.empty()) return std::nullopt;
    // The column arrives in the database's text form of binary data, and binarystring turns it
    // back into the raw bytes.
    return pqxx::binarystring(r[0][0]).str();
}

std::vector<int64_t> RunStore::AwaitingPlayId() {
    auto db = pool_.Take();
    pqxx::read_transaction tx(*db);
    std::vector<int64_t> ids;
    // Oldest first, so the first submission of a play tends to be settled before its copies. The
    // join drops ids whose run has left the ranking.
    for (const pqxx::row& r : tx.exec("SELECT a.id FROM runs_awaiting_play_id a JOIN runs r "
                                      "USING (id) ORDER BY r.submitted_at, r.id"))
        ids.push_back(r[0].as<int64_t>());
    return ids;
}

SettleOutcome RunStore::SettlePlayId(int64_t id, const std::optional<std::string>& playId) {
    auto db = pool_.Take();
    pqxx::work tx(*db);
    SettleOutcome outcome = SettleOutcome::Unknown;
    // FOR UPDATE locks the row until the commit, so the run cannot be moved or deleted while its
    // play is being settled.
    if (tx.exec_params("SELECT 1 FROM runs WHERE id = $1 FOR UPDATE", id).empty()) {
        outcome = SettleOutcome::Gone;
    } else if (playId) {
        const pqxx::binarystring key(*playId);
        // The other run of this play, if any, and whether it was submitted first.
        pqxx::result holder = tx.exec_params(
            "SELECT h.id, (h.submitted_at, h.id) < (me.submitted_at, me.id) FROM runs h, runs me "
            "WHERE h.play_id = $1 AND h.id <> $2 AND me.id = $2 FOR UPDATE OF h",
            key, id);
        // The holder was submitted first, so this run gives way. Equal times are decided by the
        // lower id.
        if (!holder.empty() && holder[0][1].as<bool>()) {
            Supersede(tx, id, holder[0][0].as<int64_t>());
            outcome = SettleOutcome::Superseded;
        } else {
            // The later holder leaves runs before the play is written to this one, so the table
            // never has two rows with the same play.
            if (!holder.empty()) Supersede(tx, holder[0][0].as<int64_t>(), id);
            tx.exec_params("UPDATE runs SET play_id = $2 WHERE id = $1", id, key);
            outcome = holder.empty() ? SettleOutcome::Kept : SettleOutcome::TookOver;
        }
    }
    // Done for every outcome, also when the run is gone or has no play, so it is not offered
    // again. Being in the same transaction, a failure before the commit leaves the run waiting and
    // unchanged.
    tx.exec_params("DELETE FROM runs_awaiting_play_id WHERE id = $1", id);
    tx.commit();
    return outcome;
}
