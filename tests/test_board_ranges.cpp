// SPDX-License-Identifier: MIT
// Range requests on every kind of answer the board sends (a file of the web build, a page, a
// replay, JSON): a range past the end is a 416, an end past it is clamped, ranges that
// overlap are merged, too many or parts apart get the whole answer; and whatever Range is
// asked, no answer carries a byte that its file does not hold.
#include "support/board_rig.h"
#include "support/raw_connection.h"
#include "support/replay_maker.h"

#include "byte_ranges.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>

namespace {

TEST(ByteRanges, WhatAHeaderAsksOfAThousandBytes) {
    using R = RangeAnswer;
    std::string nine = "bytes=0-0", eight = "bytes=0-0";
    for (int i = 1; i < 9; ++i) nine += ",0-0";
    for (int i = 1; i < 8; ++i) eight += ",0-0";
    const struct {
        std::string header;
        R::Kind kind;
        size_t first, length;
    } cases[] = {
        {"bytes=0-499", R::Part, 0, 500},
        {"bytes=500-", R::Part, 500, 500},
        {"bytes=-100", R::Part, 900, 100},
        {"bytes=999-999", R::Part, 999, 1},
        {"BYTES=0-1", R::Part, 0, 2},
        {"bytes=0-1048575", R::Part, 0, 1000}, // the end clamped to the answer's
        {"bytes=-5000", R::Part, 0, 1000},
        {"bytes=1000-", R::Unsatisfiable, 0, 0},
        {"bytes=20000-", R::Unsatisfiable, 0, 0},
        {"bytes=1000-2000", R::Unsatisfiable, 0, 0},
        {"bytes=-0", R::Unsatisfiable, 0, 0},
        {"bytes=99999999999999999999999-", R::Unsatisfiable, 0, 0},
        {"bytes=1000-, 0-9", R::Part, 0, 10},     // what lies in the answer, of what is asked
        {"bytes=0-99,50-149", R::Part, 0, 150},   // overlapping: merged
        {"bytes=100-199, 0-99", R::Part, 0, 200}, // touching: merged
        {"bytes=0-99,-950", R::Part, 0, 1000},
        {eight, R::Part, 0, 1},
        {nine, R::Whole, 0, 0},                 // more than anyone needs
        {"bytes=0-99,200-299", R::Whole, 0, 0}, // parts apart
        {"bytes=5-1", R::Whole, 0, 0},          // not a range: ignored
        {"bytes=", R::Whole, 0, 0},
        {"bytes=-", R::Whole, 0, 0},
        {"bytes=1-2;", R::Whole, 0, 0},
        {"items=0-1", R::Whole, 0, 0},
    };
    for (const auto& c : cases) {
        const R r = ResolveRange(c.header, 1000);
        EXPECT_EQ(r.kind, c.kind) << c.header;
        if (c.kind == R::Part) {
            EXPECT_EQ(r.first, c.first) << c.header;
            EXPECT_EQ(r.length, c.length) << c.header;
        }
    }
}

// An answer as it came: status, head and exactly the body its Content-Length gives, and
// whether the connection carried anything after it.
struct Answer {
    int status = 0;
    std::string contentRange, body;
    bool trailing = false;
};

class BoardRanges : public zt::BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        if (HasFailure() || IsSkipped()) return;
        zt::StartMedia(1, "", PlatformBackend::Null);
        const int levels[5] = {3, 3, 3, 3, 3};
        const zt::Reply r = zt::PostReplay(
            board.port, zt::ReplayBytes(zt::MakeReplay(9, levels, 0, zt::ChaseNearest)));
        ASSERT_EQ(r.status, 201) << r.body;
        const std::string id = std::to_string(r.json()["id"].Int());
        paths = {"/", "/runs/" + id, "/api/top", "/api/runs/" + id, "/api/runs/" + id + "/replay"};
        if (zt::FileExists(ZENTARIS_WEB_DIR "/manifest.json")) {
            const nlohmann::json manifest =
                nlohmann::json::parse(zt::ReadFile(ZENTARIS_WEB_DIR "/manifest.json"));
            paths.push_back("/play"); // a page of the web build's
            paths.push_back("/web/verify.html");
            paths.push_back("/web/manifest.json");
            paths.push_back("/web/" + manifest["files"]["zentaris-watch.wasm"].get<std::string>());
        }
        for (const std::string& path : paths) {
            const Answer whole = Fetch(path, "");
            ASSERT_EQ(whole.status, 200) << path;
            files[path] = whole.body;
        }
    }

    Answer Fetch(const std::string& path, const std::string& range) {
        zt::RawConnection c(board.port);
        c.Send("GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" +
               (range.empty() ? "" : "Range: " + range + "\r\n") + "\r\n");
        zt::AwaitClose(c, std::chrono::seconds(10));
        Answer a;
        a.status = c.Status();
        a.contentRange = c.Header("Content-Range");
        a.body = c.Body();
        a.trailing = c.in.size() != c.Head().size() + 2 + a.body.size();
        return a;
    }

    std::vector<std::string> paths;
    std::map<std::string, std::string> files;
};

TEST_F(BoardRanges, PastTheEndClampedOrAskedTwoHundredTimesOnEveryKindOfAnswer) {
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string& file = files[path];
        const std::string n = std::to_string(file.size());

        const Answer mebibyte = Fetch(path, "bytes=0-1048575");
        EXPECT_EQ(mebibyte.status, 206);
        EXPECT_EQ(mebibyte.contentRange, "bytes 0-" + std::to_string(file.size() - 1) + "/" + n);
        EXPECT_TRUE(mebibyte.body == file) << mebibyte.body.size() << " bytes for " << n;

        for (const std::string& past : {"bytes=" + n + "-", "bytes=20000" + n + "-"}) {
            const Answer a = Fetch(path, past);
            EXPECT_EQ(a.status, 416) << past;
            EXPECT_EQ(a.contentRange, "bytes */" + n) << past;
            EXPECT_NE(a.body.find("outside the " + n + " bytes"), std::string::npos) << a.body;
        }

        std::string overlapping = "bytes=0-" + std::to_string(file.size() - 1);
        for (int i = 1; i < 200; ++i) overlapping += ",0-" + std::to_string(file.size() - 1);
        const Answer many = Fetch(path, overlapping);
        EXPECT_EQ(many.status, 200);
        EXPECT_TRUE(many.body == file) << many.body.size() << " bytes for " << n;

        const Answer two = Fetch(path, "bytes=1-2");
        EXPECT_EQ(two.status, 206);
        EXPECT_EQ(two.body, file.substr(1, 2));
        EXPECT_FALSE(mebibyte.trailing || many.trailing || two.trailing);
    }
}

// A number a Range header might hold for a file of `size` bytes: around its ends, anywhere,
// or far beyond.
std::string SomeNumber(std::mt19937& rng, size_t size) {
    switch (rng() % 6) {
    case 0:
        return "0";
    case 1:
        return std::to_string(size - 1 + rng() % 3); // the last byte, the end, one past
    case 2:
        return "18446744073709551615";
    case 3:
        return std::to_string(rng() % (2 * size + 1));
    default:
        return std::to_string(rng() % (size + 1));
    }
}

std::string SomeRange(std::mt19937& rng, size_t size) {
    std::string header = "bytes=";
    const int specs = 1 + (int)(rng() % 12);
    for (int i = 0; i < specs; ++i) {
        if (i) header += rng() % 2 ? "," : ", ";
        switch (rng() % 4) {
        case 0:
            header += SomeNumber(rng, size) + "-";
            break;
        case 1:
            header += "-" + SomeNumber(rng, size);
            break;
        default:
            header += SomeNumber(rng, size) + "-" + SomeNumber(rng, size);
        }
    }
    return header;
}

TEST_F(BoardRanges, NoAnswerCarriesAByteItsFileDoesNotHold) {
    std::mt19937 rng(27);
    const std::regex part("bytes (\\d+)-(\\d+)/(\\d+)");
    for (const std::string& path : paths) {
        const std::string& file = files[path];
        for (int i = 0; i < 120; ++i) {
            const std::string range = SomeRange(rng, file.size());
            SCOPED_TRACE(path + " Range: " + range);
            const Answer a = Fetch(path, range);
            EXPECT_FALSE(a.trailing);
            std::smatch m;
            switch (a.status) {
            case 200:
                EXPECT_TRUE(a.body == file);
                break;
            case 206:
                ASSERT_TRUE(std::regex_match(a.contentRange, m, part)) << a.contentRange;
                EXPECT_EQ(std::stoull(m[3]), file.size());
                ASSERT_LE(std::stoull(m[1]), std::stoull(m[2]));
                ASSERT_LT(std::stoull(m[2]), file.size());
                EXPECT_TRUE(a.body == file.substr(std::stoull(m[1]),
                                                  std::stoull(m[2]) - std::stoull(m[1]) + 1));
                break;
            case 416: // no part of the file at all: an error in JSON
                EXPECT_NE(a.body.find("{\"error\":"), std::string::npos) << a.body;
                if (!a.contentRange.empty()) {
                    EXPECT_EQ(a.contentRange, "bytes */" + std::to_string(file.size()));
                }
                break;
            default:
                ADD_FAILURE() << "status " << a.status;
            }
        }
    }
}

} // namespace
