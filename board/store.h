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

class RunStore {
  public:
    explicit RunStore(ConnectionPool& pool) : pool_(pool) {}
    // The id of a stored run with these SHA-256 bytes, if any.
    std::optional<int64_t> FindBySha(const std::string& sha);
    // Stores the run; on a duplicate (a race past FindBySha) sets id to the stored one.
    InsertOutcome Insert(const VerifiedRun& run, const std::string& replay, const std::string& sha,
                         const std::string& address, RunRow& stored);
    TopPage Top(int limit, int64_t offset);
    std::optional<RunRow> Run(int64_t id);
    std::optional<std::string> Replay(int64_t id);

  private:
    ConnectionPool& pool_;
};
