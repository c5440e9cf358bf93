// SPDX-License-Identifier: MIT
// The board's test rig: a throwaway PostgreSQL cluster (initdb in a temporary folder, its
// socket in that folder, no TCP; run as the `postgres` user when the tests run as root),
// zentaris-board on a free loopback port in front of it, HTTP calls, and real replays
// recorded by the runner.
#pragma once

#include "support/test_support.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zt {

// Why the cluster cannot run here ("" when it can): the suites skip with this message.
std::string PostgresMissing();

class PgCluster {
  public:
    // initdb and start; check Running() (a failure leaves its log in Log()). Not durable
    // (no fsync) unless asked: the benchmark measures with the server's real writes.
    explicit PgCluster(bool durable = false);
    ~PgCluster(); // stop immediately; the folder goes with it
    void Stop();  // immediately, as a crash would
    PgCluster(const PgCluster&) = delete;
    bool Running() const { return running_; }
    std::string Log() const;
    // libpq connection string for a database of the cluster.
    std::string Conninfo(const std::string& database = "postgres") const;
    // Runs SQL through psql; returns its output (unaligned, tuples only), "" on failure.
    std::string Sql(const std::string& sql, const std::string& database = "postgres") const;
    // A fresh, empty database on this cluster; returns its name.
    std::string NewDatabase();

  private:
    TempDir dir_;
    bool running_ = false;
    int databases_ = 0;
};

struct BoardProcess {
    pid_t pid = -1;
    int port = 0;
    std::string errPath; // its stderr
    std::string Stderr() const { return ReadFile(errPath); }
};

// Starts zentaris-board on 127.0.0.1 with a free port and waits for it to listen.
// `extra` are more options (--verifier, --verify-workers); `program` another copy of the
// server. pid -1 when it did not start.
BoardProcess StartBoard(const std::string& conninfo, const TempDir& logs,
                        const std::vector<std::string>& extra = {},
                        const std::string& program = ZENTARIS_BOARD);
// Stops it with SIGTERM and waits; returns its exit code (-1 for a signal).
int StopBoard(BoardProcess& board);

// One HTTP exchange with the board.
struct Reply {
    int status = 0; // 0: no answer
    std::string body, contentType, disposition, retryAfter;
    Json json() const { return ParseJson(body); }
};
Reply Get(int port, const std::string& path);
Reply PostReplay(int port, const std::string& bytes);

// A verifier that does as it is told: a shell script that runs the script given to
// Behave ($1 is --verify, $2 the replay's file), for what a real verifier cannot play.
struct StandInVerifier {
    StandInVerifier();
    void Behave(const std::string& script) const;
    TempDir scripts;
    std::string path = scripts / "verifier";
};

// The replay of a whole score-attack round played by the runner with this seed and the name
// B A D typed at the ranking. Recorded once per seed and kept in board-replays/ beside the
// runner, so the suites and the benchmark share them.
std::string RecordedReplay(unsigned seed);
// The verifier's JSON report on the bytes.
Json VerifierReport(const std::string& replay);

// A file's bytes changed at `offset` with the CRC-32 at its end made right again, so only
// the verifier's replay of the round can tell.
std::string Patched(std::string replay, size_t offset, const std::string& bytes);

// A replay's runs of held directions, as the file packs them; the same directions can be
// packed in more than one way.
struct DirectionRun {
    int bits, length;
    bool longForm; // 15 in the high nibble and the length in the next two bytes
};
std::vector<DirectionRun> DirectionRuns(const std::string& replay);
// The replay with its directions packed as `runs` (its checksum made right).
std::string WithDirectionRuns(const std::string& replay, const std::vector<DirectionRun>& runs);

// SQL that fills the runs table with n made-up runs (no real replays): run i (1..n) has
// param_code i, score (i * 37 % 40) * 1000 and was submitted i minutes ago.
std::string MadeUpRuns(int n);

// A suite's cluster, started once; each test gets a fresh database and a board on it,
// started with `BoardOptions()` (override to add options).
class BoardTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    virtual std::vector<std::string> BoardOptions() const { return {}; }
    void Restart();

    static PgCluster* cluster;
    std::string database;
    TempDir logs;
    BoardProcess board;
};

} // namespace zt
