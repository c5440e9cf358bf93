// SPDX-License-Identifier: MIT
// The board's database: migrations applied once however many servers start, and runs that
// outlive the server.
#include "support/board_rig.h"

#include "migrations.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using BoardStore = zt::BoardTest;

int Applied(const std::string& stderrText) {
    int n = 0;
    for (size_t at = stderrText.find("applied "); at != std::string::npos;
         at = stderrText.find("applied ", at + 1))
        ++n;
    return n;
}

TEST_F(BoardStore, MigrationsAreAppliedOnceInOrderAndAStartAfterAppliesNothing) {
    const int all = (int)Migrations().size();
    ASSERT_GT(all, 0);
    EXPECT_EQ(Applied(board.Stderr()), all) << board.Stderr();
    std::string recorded;
    for (const Migration& m : Migrations())
        recorded += (recorded.empty() ? "" : ",") + std::string(m.name);
    EXPECT_EQ(cluster->Sql("SELECT string_agg(name, ',' ORDER BY number) FROM schema_migrations",
                           database),
              recorded);
    Restart();
    EXPECT_EQ(Applied(board.Stderr()), 0) << board.Stderr();
    EXPECT_EQ(cluster->Sql("SELECT count(*) FROM schema_migrations", database),
              std::to_string(all));
    EXPECT_EQ(zt::Get(board.port, "/healthz").status, 200);
}

TEST_F(BoardStore, ServersStartingTogetherOnAnEmptyDatabaseApplyEachMigrationOnce) {
    const std::string fresh = cluster->NewDatabase();
    std::vector<zt::BoardProcess> boards(3);
    std::vector<std::thread> starting;
    for (auto& b : boards)
        starting.emplace_back([&] { b = zt::StartBoard(cluster->Conninfo(fresh), logs); });
    for (std::thread& t : starting) t.join();
    int applied = 0;
    for (auto& b : boards) {
        EXPECT_GT(b.pid, 0) << b.Stderr();
        applied += Applied(b.Stderr());
        zt::StopBoard(b);
    }
    EXPECT_EQ(applied, (int)Migrations().size());
    EXPECT_EQ(cluster->Sql("SELECT count(*) FROM schema_migrations", fresh),
              std::to_string(Migrations().size()));
}

TEST_F(BoardStore, ARestartedServerKeepsEveryRunAndItsReplay) {
    const std::string replay = zt::RecordedReplay(11);
    ASSERT_FALSE(replay.empty());
    ASSERT_EQ(cluster->Sql(zt::MadeUpRuns(30), database), "");
    const zt::Reply posted = zt::PostReplay(board.port, replay);
    ASSERT_EQ(posted.status, 201) << posted.body;
    const std::string id = std::to_string(posted.json()["id"].Int());
    const std::string top = zt::Get(board.port, "/api/top").body;
    const std::string run = zt::Get(board.port, "/api/runs/" + id).body;

    EXPECT_EQ(zt::StopBoard(board), 0) << "a stop signal should end the server cleanly";
    board = zt::StartBoard(cluster->Conninfo(database), logs);
    ASSERT_GT(board.pid, 0) << board.Stderr();
    EXPECT_EQ(zt::Get(board.port, "/api/top").body, top);
    EXPECT_EQ(zt::Get(board.port, "/api/runs/" + id).body, run);
    EXPECT_TRUE(zt::Get(board.port, "/api/runs/" + id + "/replay").body == replay);
    EXPECT_EQ(zt::PostReplay(board.port, replay).status, 409);
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string h = "\\x";
    for (unsigned char c : bytes) h += {digits[c >> 4], digits[c & 15]};
    return h;
}

TEST_F(BoardStore, RunsStoredBeforePlayIdentitiesKeepTheEarliestOfEachPlay) {
    // A database as the first schema left it, holding copies of two plays.
    const std::string old = cluster->NewDatabase();
    ASSERT_EQ(
        cluster->Sql(std::string(Migrations()[0].sql) +
                         "; CREATE TABLE schema_migrations (number integer PRIMARY KEY, "
                         "name text NOT NULL, applied_at timestamptz NOT NULL DEFAULT now()); "
                         "INSERT INTO schema_migrations (number, name) VALUES (1, '" +
                         Migrations()[0].name + "')",
                     old),
        "");
    const std::string a = zt::RecordedReplay(11), b = zt::RecordedReplay(12);
    ASSERT_FALSE(a.empty() || b.empty());
    std::vector<zt::DirectionRun> split = zt::DirectionRuns(a);
    ASSERT_GE(split.front().length, 2);
    split.front().length -= 1;
    split.insert(split.begin(), {split.front().bits, 1, false});
    const std::string aSplit = zt::WithDirectionRuns(a, split);
    const struct {
        std::string replay;
        int hoursAgo;
        const char* name;
    } rows[] = {
        {a, 5, "BAD"},                         // 1: holds play A
        {zt::Patched(a, 22, "THF"), 4, "THF"}, // 2: A again, later
        {b, 3, "BAD"},                         // 3: B, but 5 sent it first
        {aSplit, 2, "BAD"},                    // 4: A written otherwise
        {zt::Patched(b, 22, "ZZZ"), 6, "ZZZ"}, // 5: holds play B
        {"junk", 1, "JNK"},                    // 6: names no play: stays, without one
    };
    // As the first schema stored a run: no play_id.
    const std::string insert = "INSERT INTO runs (name, score, round_score, max_combo, "
                               "max_frame_average, eaten, passes, end_reason, param_code, "
                               "simulation_version, replay, sha256, submitted_by, submitted_at) ";
    for (const auto& r : rows)
        ASSERT_EQ(cluster->Sql(insert + "VALUES ('" + r.name +
                                   "', 1000, 100, 1, 1, 1, 4000, 1, 33333, 1, '" + Hex(r.replay) +
                                   "'::bytea, sha256('" + Hex(r.replay) +
                                   "'::bytea), '127.0.0.1', now() - interval '" +
                                   std::to_string(r.hoursAgo) + " hours')",
                               old),
                  "");

    zt::BoardProcess b2 = zt::StartBoard(cluster->Conninfo(old), logs);
    ASSERT_GT(b2.pid, 0) << b2.Stderr();
    EXPECT_NE(b2.Stderr().find("finding the plays of 6 runs"), std::string::npos) << b2.Stderr();
    EXPECT_NE(b2.Stderr().find("2 runs keep theirs, 3 later copies moved to superseded_runs, 1 "),
              std::string::npos)
        << b2.Stderr();
    EXPECT_EQ(cluster->Sql("SELECT string_agg(id || ':' || (play_id IS NOT NULL), ',' ORDER BY id) "
                           "FROM runs",
                           old),
              "1:true,5:true,6:false");
    EXPECT_EQ(cluster->Sql("SELECT string_agg(id || '>' || kept_id, ',' ORDER BY id) FROM "
                           "superseded_runs",
                           old),
              "2>1,3>5,4>1");
    // The copies now meet the run that holds their play.
    const zt::Reply again = zt::PostReplay(b2.port, zt::Patched(b, 22, "QQQ"));
    EXPECT_EQ(again.status, 409) << again.body;
    EXPECT_EQ(again.json()["id"].Int(), 5);
    EXPECT_EQ(zt::StopBoard(b2), 0);

    // Done once: the next start finds nothing to do, and no run is stored without its play.
    b2 = zt::StartBoard(cluster->Conninfo(old), logs);
    ASSERT_GT(b2.pid, 0) << b2.Stderr();
    EXPECT_EQ(b2.Stderr().find("finding the plays"), std::string::npos) << b2.Stderr();
    EXPECT_NE(cluster
                  ->Sql(insert + "VALUES ('ABC', 1, 0, 1, 1, 1, 1, 1, 1, 1, '\\x00', "
                                 "sha256('\\x01'), '127.0.0.1', now())",
                        old)
                  .find("runs_play_known"),
              std::string::npos);
    EXPECT_EQ(zt::StopBoard(b2), 0);
}

} // namespace
