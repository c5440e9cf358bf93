// SPDX-License-Identifier: MIT
// The board's database: migrations applied once however many servers start, and runs that
// outlive the server.
#include "support/board_rig.h"
#include "support/replay_maker.h"

#include "migrations.h"
#include "platform/platform.h"
#include "replay/replay_file.h"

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

// A fresh database as the first `count` migrations left it.
std::string DatabaseAtSchema(zt::PgCluster& cluster, size_t count) {
    const std::string name = cluster.NewDatabase();
    std::string sql = "CREATE TABLE schema_migrations (number integer PRIMARY KEY, name text NOT "
                      "NULL, applied_at timestamptz NOT NULL DEFAULT now())";
    for (size_t i = 0; i < count; ++i)
        sql += "; " + std::string(Migrations()[i].sql) +
               "; INSERT INTO schema_migrations (number, name) VALUES (" +
               std::to_string(Migrations()[i].number) + ", '" + Migrations()[i].name + "')";
    EXPECT_EQ(cluster.Sql(sql, name), "");
    return name;
}

TEST_F(BoardStore, RunsStoredBeforePlayIdentitiesKeepTheEarliestOfEachPlay) {
    // A database as the first schema left it, holding copies of two plays.
    const std::string old = DatabaseAtSchema(*cluster, 1);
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

// Runs identified by the directions their files held (copies made by holding both directions
// of a pair where they cancel out among them) are identified anew by what their rounds did:
// the earliest of each play stays ranked, and a replay that no longer plays keeps its run.
TEST_F(BoardStore, RunsStoredUnderTheOldIdentityAreIdentifiedAnewOnce) {
    const std::string old = DatabaseAtSchema(*cluster, 2);
    const std::string a = zt::RecordedReplay(11), b = zt::RecordedReplay(12);
    ASSERT_FALSE(a.empty() || b.empty());
    zt::StartMedia(1, "", PlatformBackend::Null);
    static Replay copy;
    std::string error;
    ASSERT_TRUE(DecodeReplay((const uint8_t*)a.data(), a.size(), copy, error)) << error;
    const std::vector<int> passes =
        zt::PairPasses(copy, PadLeft | PadRight, zt::PairEffect::SpeedOnly, 3);
    ASSERT_EQ(passes.size(), 3u);
    copy.bits[passes[0]] |= PadLeft | PadRight;
    const std::string aPair = zt::ReplayBytes(copy);
    copy.bits[passes[1]] |= PadLeft | PadRight;
    const std::string aPairs = zt::ReplayBytes(copy);
    copy.bits[passes[2]] |= PadLeft | PadRight;
    const std::string aThird = zt::ReplayBytes(copy);
    const struct {
        std::string replay;
        int hoursAgo;
    } rows[] = {
        {aPair, 5},                                  // 1: holds play A
        {a, 6},                                      // 2: A as played, sent before
        {b, 3},                                      // 3: B
        {aPairs, 2},                                 // 4: A again
        {zt::Patched(b, 36, "\xff\xff\xff\x0f"), 1}, // 5: claims a total it did not score
    };
    // As the second schema stored them: each with the identity of the directions it held.
    const std::string insert = "INSERT INTO runs (name, score, round_score, max_combo, "
                               "max_frame_average, eaten, passes, end_reason, param_code, "
                               "simulation_version, replay, sha256, submitted_by, submitted_at, "
                               "play_id) ";
    int row = 0;
    for (const auto& r : rows)
        ASSERT_EQ(cluster->Sql(insert + "VALUES ('BAD', 1000, 100, 1, 1, 1, 4000, 1, 33333, 1, '" +
                                   Hex(r.replay) + "'::bytea, sha256('" + Hex(r.replay) +
                                   "'::bytea), '127.0.0.1', now() - interval '" +
                                   std::to_string(r.hoursAgo) + " hours', sha256('old" +
                                   std::to_string(++row) + "'))",
                               old),
                  "");

    zt::BoardProcess b3 = zt::StartBoard(cluster->Conninfo(old), logs);
    ASSERT_GT(b3.pid, 0) << b3.Stderr();
    EXPECT_NE(b3.Stderr().find("applied 003_play_identity_by_outcome"), std::string::npos)
        << b3.Stderr();
    EXPECT_NE(b3.Stderr().find("finding the plays of 5 runs"), std::string::npos) << b3.Stderr();
    EXPECT_NE(b3.Stderr().find("2 runs keep theirs, 2 later copies moved to superseded_runs, 1 "
                               "replays no longer play (kept as they were)"),
              std::string::npos)
        << b3.Stderr();
    EXPECT_EQ(cluster->Sql("SELECT string_agg(id::text, ',' ORDER BY id) FROM runs", old), "2,3,5");
    EXPECT_EQ(cluster->Sql("SELECT string_agg(id || '>' || kept_id, ',' ORDER BY id) FROM "
                           "superseded_runs",
                           old),
              "1>2,4>2");
    // The one that no longer plays keeps the identity it had, which no play has now.
    EXPECT_EQ(cluster->Sql("SELECT play_id = sha256('old5') FROM runs WHERE id = 5", old), "t");
    // Another copy of A meets the run that holds its play.
    const zt::Reply again = zt::PostReplay(b3.port, aThird);
    EXPECT_EQ(again.status, 409) << again.body;
    EXPECT_EQ(again.json()["id"].Int(), 2);
    EXPECT_EQ(zt::StopBoard(b3), 0);

    b3 = zt::StartBoard(cluster->Conninfo(old), logs);
    ASSERT_GT(b3.pid, 0) << b3.Stderr();
    EXPECT_EQ(b3.Stderr().find("finding the plays"), std::string::npos) << b3.Stderr();
    EXPECT_EQ(zt::StopBoard(b3), 0);
}

} // namespace
