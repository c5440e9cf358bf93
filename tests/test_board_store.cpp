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

} // namespace
