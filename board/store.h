// SPDX-License-Identifier: MIT
// The runs in PostgreSQL: a small pool of connections shared by the request threads, and
// the queries the API and the pages need. Every value from a client is a bound parameter.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <pqxx/pqxx>
#include <string>
#include <vector>

// What the verifier found, the only numbers stored.
struct VerifiedRun {
    std::string name;
    int64_t score = 0; // the total after the tally, in the game's stored tens of points
    int64_t roundScore = 0;
    int maxCombo = 0, maxFrameAverage = 0, eaten = 0, passes = 0, endReason = 0;
    int paramCode = 0, simulationVersion = 0;
    std::string playId; // the play's identity, 32 bytes (the verifier's playId)
};

struct RunRow {
    int64_t id = 0, rank = 0, score = 0;
    std::string name, submittedAt;
    int maxCombo = 0, maxFrameAverage = 0, paramCode = 0, eaten = 0, passes = 0;
};

struct TopPage {
    int64_t total = 0;
    std::vector<RunRow> runs;
};

class ConnectionPool {
  public:
    ConnectionPool(std::string conninfo, size_t size);
    // A connection for the length of one request; given back when the lease goes.
    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> c)
            : pool_(pool), c_(std::move(c)) {}
        Lease(const Lease&) = delete;
        ~Lease() { pool_.Give(std::move(c_)); }
        pqxx::connection& operator*() { return *c_; }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<pqxx::connection> c_;
    };
    Lease Take();

  private:
    void Give(std::unique_ptr<pqxx::connection> c);
    std::string conninfo_;
    size_t size_, open_ = 0;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

enum class InsertOutcome { Stored, Duplicate };
// What became of a run stored before plays had identities, once its play is known.
enum class SettleOutcome {
    Kept,       // it holds its play
    TookOver,   // it holds its play, and the later copy that held it went to superseded_runs
    Superseded, // an earlier run holds the play: moved to superseded_runs
    Unknown,    // its replay no longer plays (unreadable, or not reproduced): kept as it was
    Gone        // removed meanwhile
};

class RunStore {
  public:
    explicit RunStore(ConnectionPool& pool) : pool_(pool) {}
    // The id of a stored run with these SHA-256 bytes, if any.
    std::optional<int64_t> FindBySha(const std::string& sha);
    // Stores the run; when its play (or these bytes) is already stored, sets stored.id to the
    // run that holds it.
    InsertOutcome Insert(const VerifiedRun& run, const std::string& replay, const std::string& sha,
                         const std::string& address, RunRow& stored);
    // Runs stored before plays had identities that still wait for theirs, earliest first.
    std::vector<int64_t> AwaitingPlayId();
    // Gives the run its play's identity (none: its replay names no play); of two runs of
    // one play the earlier submission keeps it and the other moves to superseded_runs.
    SettleOutcome SettlePlayId(int64_t id, const std::optional<std::string>& playId);
    // A page of the ranking; its total is left for Count.
    TopPage Top(int limit, int64_t offset);
    int64_t Count();
    std::optional<RunRow> Run(int64_t id);
    std::optional<std::string> Replay(int64_t id);

  private:
    ConnectionPool& pool_;
};
