// SPDX-License-Identifier: MIT
// The world ranking's API end to end: replays the runner recorded are verified by the board
// and ranked; what does not verify, or is not a replay, is refused and not stored.
#include "support/board_rig.h"
#include "support/replay_maker.h"

#include "platform/platform.h"
#include "replay/replay_file.h"

#include <algorithm>
#include <set>
#include <gtest/gtest.h>

using zt::Json;

namespace {

// Three recorded rounds of different seeds, so three different totals.
const std::vector<unsigned> Seeds = {11, 12, 13};

// The recorded rounds are shared by the tests, which read them and build changed copies but leave
// the originals alone. The expected totals and row counts hold only if a test starts with no
// stored runs and a fresh submission limit. The limit also bounds how much one test may post: the
// longest list of refused bodies here has nine, and an eleventh post in a minute is answered 429.
class BoardApi : public zt::BoardTest {
  protected:
    // This hides the base fixture's static function of the same name, so the base setup runs only
    // because it is called here.
    static void SetUpTestSuite() {
        BoardTest::SetUpTestSuite();
        for (unsigned seed : Seeds) replays.push_back(zt::RecordedReplay(seed));
    }
    // Entry i is the round of Seeds[i]. An empty string means the recording failed, so tests check
    // for that before relying on an entry.
    static std::vector<std::string> replays;
};
std::vector<std::string> BoardApi::replays;

// The expected values are not written down here: the verifier is run directly on the same bytes,
// and its report is compared with what the board answers.
TEST_F(BoardApi, VerifiedRunsAreRankedByScoreAndComeBackByteForByte) {
    // Both lists grow in step with replays, so index i means the same run in all three. The
    // lookups by id further down depend on that.
    std::vector<long long> ids, scores;
    for (const std::string& replay : replays) {
        ASSERT_FALSE(replay.empty()) << "the runner recorded no replay";
        const Json report = zt::VerifierReport(replay);
        const zt::Reply r = zt::PostReplay(board.port, replay);
        ASSERT_EQ(r.status, 201) << r.body;
        // The score is the verifier's total, shown as the game shows it (stored tens).
        EXPECT_EQ(r.json()["score"].Int(), report["finalScore"].Int() * 10);
        EXPECT_EQ(r.json()["name"].text, "BAD");
        ids.push_back(r.json()["id"].Int());
        scores.push_back(r.json()["score"].Int());
        // Its rank is its place among those sent so far.
        const long long above = std::count_if(scores.begin(), scores.end() - 1,
                                              [&](long long s) { return s >= scores.back(); });
        // The count leaves out the run's own score, the last one. If the scores so far were 300,
        // 500 and 400, one earlier score is at least 400, so the third run ranks 2.
        EXPECT_EQ(r.json()["rank"].Int(), above + 1);
    }
    // A set drops duplicates, so a smaller size means a tie. The strict descending order checked
    // below could not hold then.
    ASSERT_EQ(std::set<long long>(scores.begin(), scores.end()).size(), scores.size())
        << "the seeds should give three different totals";

    const Json top = zt::Get(board.port, "/api/top").json();
    ASSERT_EQ(top["total"].Int(), 3);
    ASSERT_EQ(top["runs"].size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Json& run = top["runs"][i];
        EXPECT_EQ(run["rank"].Int(), (long long)i + 1);
        if (i > 0) {
            EXPECT_LT(run["score"].Int(), top["runs"][i - 1]["score"].Int());
        }
        // One run's own answer carries the same fields.
        const zt::Reply one = zt::Get(board.port, "/api/runs/" + std::to_string(run["id"].Int()));
        ASSERT_EQ(one.status, 200);
        for (const char* key : {"rank", "id", "score", "maxCombo", "maxFrameAverage", "paramCode"})
            EXPECT_EQ(one.json()[key].Int(), run[key].Int()) << key;
        for (const char* key : {"name", "submittedAt"})
            EXPECT_EQ(one.json()[key].text, run[key].text) << key;
    }
    const Json report = zt::VerifierReport(replays[0]);
    // The place of the first replay depends on the scores, so it is found by its id. With three
    // runs asserted above, the last branch needs no check of its own.
    const Json& first = top["runs"][0]["id"].Int() == ids[0]   ? top["runs"][0]
                        : top["runs"][1]["id"].Int() == ids[0] ? top["runs"][1]
                                                               : top["runs"][2];
    EXPECT_EQ(first["maxCombo"].Int(), report["maxCombo"].Int());
    EXPECT_EQ(first["maxFrameAverage"].Int(), report["maxFrameAverage"].Int());
    EXPECT_EQ(first["paramCode"].Int(), report["paramCode"].Int());

    for (size_t i = 0; i < ids.size(); ++i) {
        const zt::Reply file =
            zt::Get(board.port, "/api/runs/" + std::to_string(ids[i]) + "/replay");
        ASSERT_EQ(file.status, 200);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two binary strings.
        EXPECT_TRUE(file.body == replays[i]) << "the replay came back changed";
        EXPECT_EQ(file.contentType, "application/octet-stream");
        EXPECT_NE(
            file.disposition.find("filename=\"zentaris-run-" + std::to_string(ids[i]) + ".ztr\""),
            std::string::npos)
            << file.disposition;
    }

    // The same bytes again are refused, naming the run that has them.
    const zt::Reply again = zt::PostReplay(board.port, replays[1]);
    EXPECT_EQ(again.status, 409) << again.body;
    EXPECT_EQ(again.json()["id"].Int(), ids[1]);
    EXPECT_EQ(zt::Get(board.port, "/api/top").json()["total"].Int(), 3);
}

// One stored replay is downloaded and rewritten in six ways that change its bytes but not the
// round played. The board has to answer each copy with 409 and the id of the first run, so
// comparing bytes alone would not be enough.
TEST_F(BoardApi, OnePlayIsRankedOnceWhoeverSendsItAndHoweverItIsWritten) {
    const zt::Reply first = zt::PostReplay(board.port, replays[0]);
    ASSERT_EQ(first.status, 201) << first.body;
    const long long id = first.json()["id"].Int();
    // What anyone can download and edit without playing.
    const std::string file =
        zt::Get(board.port, "/api/runs/" + std::to_string(id) + "/replay").body;
    std::vector<zt::DirectionRun> runs = zt::DirectionRuns(file);
    ASSERT_GT(runs.size(), 2u);
    // The split below takes one pass off the first run. A run of length 1 would be left with
    // length 0.
    ASSERT_GE(runs.front().length, 2);

    std::vector<zt::DirectionRun> split = runs;
    // A first run of 5 passes becomes runs of 1 and 4 with the same keys, so the number of passes
    // stays the same.
    split.front().length -= 1;
    split.insert(split.begin(), {runs.front().bits, 1, false});
    std::vector<zt::DirectionRun> longForm = runs;
    auto shortRun = std::find_if(longForm.begin(), longForm.end(),
                                 [](const zt::DirectionRun& r) { return r.length <= 15; });
    ASSERT_NE(shortRun, longForm.end());
    // Only the way the run is written changes; its keys and length stay as they were.
    shortRun->longForm = true;
    // The round ends in its last pass before the amoeba steers: keys held there are not read.
    std::vector<zt::DirectionRun> endingKeys = runs;
    // The last pass is taken from the final run and given to a new run with other keys. A final
    // run of length 1 would be left empty, so it is removed.
    endingKeys.back().length -= 1;
    if (endingKeys.back().length == 0) endingKeys.pop_back();
    // Adding 5 modulo 16 always gives a different four-bit value: 12 becomes 17 & 15, which is 1.
    endingKeys.push_back({(runs.back().bits + 5) & 15, 1, false});
    // The bytes are listed one by one because a plain string literal would end at the first zero.
    // Written at offset 28, the eight of them stop just before the total at offset 36.
    const std::string anotherDate = {0x00, 0x01, 0x00, 0x70, 0x00, 0x00, 0x00, 0x00};
    // Both directions of a pair held in passes where they cancel out: the round is the same.
    zt::StartMedia(1, "", PlatformBackend::Null);
    static Replay pairs;
    std::string error;
    ASSERT_TRUE(DecodeReplay((const uint8_t*)file.data(), file.size(), pairs, error)) << error;
    const std::vector<int> upDown =
        zt::PairPasses(pairs, PadUp | PadDown, zt::PairEffect::Nothing, 2);
    const std::vector<int> leftRight =
        zt::PairPasses(pairs, PadLeft | PadRight, zt::PairEffect::SpeedOnly, 2);
    // Two passes are asked for from each pair, so a smaller sum would mean that this copy changes
    // less than intended.
    ASSERT_EQ(upDown.size() + leftRight.size(), 4u);
    // OR adds the pair to whatever else is held in that pass, so the other keys stay down.
    for (int p : upDown) pairs.bits[p] |= PadUp | PadDown;
    for (int p : leftRight) pairs.bits[p] |= PadLeft | PadRight;

    const struct {
        const char* what;
        std::string body;
    } copies[] = {
        {"another name and date", zt::Patched(zt::Patched(file, 22, "THF"), 28, anotherDate)},
        {"a run split in two", zt::WithDirectionRuns(file, split)},
        {"a short run written long", zt::WithDirectionRuns(file, longForm)},
        {"other keys in the ending pass", zt::WithDirectionRuns(file, endingKeys)},
        {"both directions of a pair held where they cancel out", zt::ReplayBytes(pairs)},
        {"all of it under another name",
         zt::Patched(zt::WithDirectionRuns(file, endingKeys), 22, std::string("\xa5\xa5Z"))},
    };
    // The id comes from the file as downloaded and is the reference for all the copies.
    const std::string playId = zt::VerifierReport(file)["playId"].text;
    for (const auto& c : copies) {
        // A copy that came out identical would be refused as the same bytes and prove nothing
        // about its rewriting.
        ASSERT_TRUE(c.body != file) << c.what;
        const Json report = zt::VerifierReport(c.body);
        // The copy has to verify by itself, so that the 409 below is about the play being known
        // already and not about a bad replay.
        EXPECT_TRUE(report["ok"].boolean) << c.what << ": the copy should verify";
        EXPECT_EQ(report["playId"].text, playId) << c.what;
        const zt::Reply r = zt::PostReplay(board.port, c.body);
        EXPECT_EQ(r.status, 409) << c.what << ": " << r.body;
        EXPECT_EQ(r.json()["id"].Int(), id) << c.what;
    }
    const Json top = zt::Get(board.port, "/api/top").json();
    EXPECT_EQ(top["total"].Int(), 1);
    // The first submission keeps its name, although two of the copies carried another one.
    EXPECT_EQ(top["runs"][0]["name"].text, "BAD");
    // Another play is another run.
    EXPECT_EQ(zt::PostReplay(board.port, replays[1]).status, 201);
}

// The status tells how far a body got: 413 for too large, 400 for one that cannot be read or may
// not be ranked, 422 for one that was replayed with a different outcome.
TEST_F(BoardApi, WhatDoesNotVerifyOrIsNoReplayIsRefusedAndNotStored) {
    const std::string& good = replays[0];
    ASSERT_FALSE(good.empty());
    const std::string claimedTotal = "\xff\xff\xff\x0f"; // offset 36: the total after the tally
    std::string otherWay = good.substr(60, 1);
    // Flipping bits 1 and 2 moves a single set bit from one to the other, so 0x02 becomes 0x04,
    // and the other six bits stay.
    otherWay[0] = (char)(otherWay[0] ^ 0x06); // the first run of directions: left and right swapped
    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* says; // part of the error message
    } cases[] = {
        {"a claimed total it did not score", zt::Patched(good, 36, claimedTotal), 422,
         "does not reproduce"},
        {"other directions held", zt::Patched(good, 60, otherWay), 422, "does not reproduce"},
        {"cut short", good.substr(0, good.size() / 2), 400, "not a readable replay"},
        {"a changed byte and the old checksum", good.substr(0, 40) + "\x01" + good.substr(41), 400,
         "replay"},
        {"not a replay", "hello", 400, "not a readable replay"},
        {"empty", "", 400, "empty"},
        {"65 KiB", std::string(65 * 1024, 'Z'), 413, "65536"},
        {"no name", zt::Patched(good, 21, std::string(1, '\0')), 400, "no ranking name"},
        {"a story match's step", zt::Patched(good, 26, "\x3c\x00"), 400, "story"},
    };
    for (const Case& c : cases) {
        const zt::Reply r = zt::PostReplay(board.port, c.body);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        EXPECT_EQ(r.contentType, "application/json") << c.what;
        EXPECT_NE(r.json()["error"].text.find(c.says), std::string::npos)
            << c.what << ": " << r.body;
        if (c.status == 422) {
            // Just the presence of a number is checked, since the pass where a replay first
            // differs depends on the recorded round.
            EXPECT_EQ(r.json()["firstBadPass"].kind, Json::Number) << c.what;
        }
    }
    // The table is counted directly, so a row that the API did not list would show up too.
    EXPECT_EQ(cluster->Sql("SELECT count(*) FROM runs", database), "0");
}

// The first ten bodies are refused as unreadable and still use up the limit. The eleventh is a
// good replay, so its refusal can only come from the limit.
TEST_F(BoardApi, TheEleventhSubmissionInAMinuteIsRefused) {
    for (int i = 1; i <= 10; ++i) {
        const zt::Reply r = zt::PostReplay(board.port, "junk " + std::to_string(i));
        EXPECT_EQ(r.status, 400) << i << ": " << r.body;
    }
    const zt::Reply r = zt::PostReplay(board.port, replays[0]);
    EXPECT_EQ(r.status, 429) << r.body;
    EXPECT_FALSE(r.retryAfter.empty());
    EXPECT_FALSE(r.json()["error"].text.empty());
    EXPECT_EQ(cluster->Sql("SELECT count(*) FROM runs", database), "0");
    // Reading is not limited.
    EXPECT_EQ(zt::Get(board.port, "/api/top").status, 200);
}

TEST_F(BoardApi, TheTopListPagesByScoreThenEarlierSubmission) {
    const int n = 150;
    // The rows go straight into the database, so neither the verifier nor the submission limit
    // plays a part.
    ASSERT_EQ(cluster->Sql(zt::MadeUpRuns(n), database), "");
    // Run i: score (i * 37 % 40) * 1000, submitted i minutes ago, paramCode i.
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i + 1;
    // Runs 40 apart share a score. Runs 27, 67, 107 and 147 all give 39, the highest remainder,
    // and a larger number means submitted longer ago, so the order starts 147, 107, 67, 27.
    std::sort(order.begin(), order.end(), [](int a, int b) {
        const int sa = a * 37 % 40, sb = b * 37 % 40;
        return sa != sb ? sa > sb : a > b; // equal scores: the earlier (older) first
    });
    std::vector<int> seen;
    for (int offset : {0, 100}) {
        const zt::Reply r =
            zt::Get(board.port, "/api/top?limit=100&offset=" + std::to_string(offset));
        ASSERT_EQ(r.status, 200) << r.body;
        const Json top = r.json();
        // The total counts all the stored runs, not those on the page.
        EXPECT_EQ(top["total"].Int(), n);
        for (size_t i = 0; i < top["runs"].size(); ++i) {
            EXPECT_EQ(top["runs"][i]["rank"].Int(), offset + (long long)i + 1);
            seen.push_back((int)top["runs"][i]["paramCode"].Int());
        }
    }
    // Equality over both pages shows that no run is repeated or lost where they meet, at 100.
    EXPECT_EQ(seen, order);
    const Json small = zt::Get(board.port, "/api/top?limit=7&offset=3").json();
    ASSERT_EQ(small["runs"].size(), 7u);
    // Offset 3 skips 147, 107 and 67, so the page starts with run 27. It ties with those three and
    // still ranks 4, because equal scores do not share a rank.
    EXPECT_EQ(small["runs"][0]["paramCode"].Int(), order[3]);
    EXPECT_EQ(small["runs"][0]["rank"].Int(), 4);
    // An offset equal to the number of runs gives an empty page, not an error.
    EXPECT_EQ(zt::Get(board.port, "/api/top?offset=150").json()["runs"].size(), 0u);
    // A run's own rank agrees with the list.
    const Json one =
        zt::Get(board.port, "/api/runs/" + std::to_string(small["runs"][0]["id"].Int())).json();
    EXPECT_EQ(one["rank"].Int(), 4);
}

// A number must be digits to its end and in range: limits run from 1 to 100, and an id too long
// for 64 bits is a 400. A well-formed id that no run has is a 404, which needs a table without run
// 12345.
TEST_F(BoardApi, BadParametersAndUnknownRunsAnswerWithJsonErrors) {
    const struct {
        const char* path;
        int status;
    } cases[] = {
        {"/api/top?limit=0", 400},
        {"/api/top?limit=101", 400},
        {"/api/top?limit=abc", 400},
        {"/api/top?limit=5x", 400},
        {"/api/top?offset=-1", 400},
        {"/api/top?offset=1e3", 400},
        {"/api/top?limit=", 400},
        {"/api/runs/abc", 400},
        {"/api/runs/-4", 400},
        {"/api/runs/99999999999999999999", 400},
        {"/api/runs/12345", 404},
        {"/api/runs/12345/replay", 404},
        {"/api/runs/1%27%20OR%201=1", 400},
        {"/api/nothing", 404},
    };
    for (const auto& c : cases) {
        const zt::Reply r = zt::Get(board.port, c.path);
        EXPECT_EQ(r.status, c.status) << c.path << ": " << r.body;
        EXPECT_EQ(r.contentType, "application/json") << c.path;
        EXPECT_FALSE(r.json()["error"].text.empty()) << c.path << ": " << r.body;
    }
    EXPECT_EQ(zt::Get(board.port, "/healthz").status, 200);
}

} // namespace
