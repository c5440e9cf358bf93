// SPDX-License-Identifier: MIT
// Slow clients hold connections, never the board: hundreds of requests that arrive a line at
// a time, from one address and from many, leave an honest client's health check and
// submission answered at once; each slow request is cut at its deadline; one address holds
// only so many connections, its idle ones giving way to its new ones; and requests sent one
// behind the other on a connection are answered in order.
#include "support/board_rig.h"
#include "support/raw_connection.h"

#include "request_framing.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using zt::RawConnection;
using Connections = std::vector<std::unique_ptr<RawConnection>>;

// As many as the board keeps for one address.
constexpr int PerAddress = 64;

class BoardConnections : public zt::BoardTest {
  protected:
    std::vector<std::string> BoardOptions() const override {
        return {"--verifier", standIn.path, "--rate-limit", "0"};
    }
    void SetUp() override {
        standIn.Behave("echo '{\"ok\":false,\"firstBadPass\":60}'\nexit 1");
        BoardTest::SetUp();
    }
    zt::StandInVerifier standIn;

    // An honest client's request on a connection of its own: the whole answer within `limit`.
    int Honest(const std::string& request, std::chrono::milliseconds limit) {
        RawConnection c(board.port);
        c.Send(request);
        zt::AwaitAnswer(c, limit);
        return c.Whole() ? c.Status() : 0;
    }
};

TEST(RequestFraming, WhereARequestsHeadAndBodyEnd) {
    const std::string post = "POST /api/runs HTTP/1.1\r\nHost: x\r\n";
    const struct {
        std::string head;
        bool framed;
        size_t body;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", true, 0},
        {"GET / HTTP/1.1\r\n\r\n", true, 0},
        {post + "Content-Length: 12\r\n\r\n", true, 12},
        {post + "content-length:   65536  \r\n\r\n", true, 65536},
        {post + "Content-Length: 65537\r\n\r\n", false, 0}, // more than is waited for
        {post + "Content-Length: 10\r\nContent-Length: 10\r\n\r\n", false, 0},
        {post + "Content-Length: -1\r\n\r\n", false, 0},
        {post + "Content-Length: \r\n\r\n", false, 0},
        {post + "Content-Length: 99999999999999999999\r\n\r\n", false, 0},
        {post + "Transfer-Encoding: chunked\r\n\r\n", false, 0},
        {post + "Expect: 100-continue\r\nContent-Length: 12\r\n\r\n", false, 0},
        {post + "X-Note: Content-Length: 5\r\n\r\n", true, 0}, // a value, not a name
    };
    for (const auto& c : cases) {
        const std::string bytes = c.head + "BODY BYTES AND MORE";
        // Found wherever the search starts, up to the empty line's first byte.
        for (size_t from : {(size_t)0, c.head.size() - 4, c.head.size() - 1})
            EXPECT_EQ(HeadEnd(bytes, from), c.head.size()) << c.head << " from " << from;
        EXPECT_EQ(HeadEnd(c.head.substr(0, c.head.size() - 1), 0), 0u) << c.head;
        const RequestFrame f = FrameRequest(bytes, c.head.size(), 65536);
        EXPECT_EQ(f.framed, c.framed) << c.head;
        EXPECT_EQ(f.bodyLength, c.body) << c.head;
    }
}

const std::string HealthCheck = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
const std::string Submission = "POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Type: "
                               "application/octet-stream\r\nContent-Length: 12\r\n\r\nreplay bytes";

int Count(const Connections& all, size_t from, size_t to, int status) {
    int n = 0;
    for (size_t i = from; i < to; ++i) n += all[i]->Status() == status;
    return n;
}

TEST_F(BoardConnections, SlowClientsFromOneAddressAndFromManyLeaveHonestOnesServed) {
    // Far more than the board has threads: from one address, from 240 others, and bodies that
    // trickle in (4096 bytes at 32 a second) from 40 more.
    const int fromOne = 100, fromMany = 240, bodies = 40;
    Connections slow;
    for (int i = 0; i < fromOne; ++i)
        slow.push_back(std::make_unique<RawConnection>(board.port, "127.0.0.2"));
    for (int i = 0; i < fromMany + bodies; ++i)
        slow.push_back(std::make_unique<RawConnection>(
            board.port, "127.1." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1)));
    const auto start = Clock::now();
    for (int i = 0; i < fromOne + fromMany; ++i) slow[i]->Send("GET /api/top HTTP/1.1\r\n");
    for (int i = fromOne + fromMany; i < (int)slow.size(); ++i)
        slow[i]->Send("POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Length: 4096\r\n\r\n");

    // A line, or 16 bytes of body, from each every half second; the honest client comes in
    // between.
    int healthy = 0, submitted = 0;
    for (int tick = 0; Clock::now() - start < std::chrono::milliseconds(7500); ++tick) {
        for (int i = 0; i < (int)slow.size(); ++i) {
            if (slow[i]->closed || slow[i]->reset) continue;
            slow[i]->Send(i < fromOne + fromMany ? "X-Slow: " + std::to_string(tick) + "\r\n"
                                                 : std::string(16, 'z'));
            slow[i]->Read();
        }
        if (tick == 2 || tick == 5) {
            healthy += Honest(HealthCheck, std::chrono::seconds(1)) == 200;
            submitted += Honest(Submission, std::chrono::seconds(1)) == 422;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_EQ(healthy, 2) << "the health check went unanswered for a second";
    EXPECT_EQ(submitted, 2) << "the submission went unanswered for a second";
    zt::AwaitAnswers(slow, std::chrono::milliseconds(500));

    // One address: its first connections waited their deadline, the others were refused.
    EXPECT_EQ(Count(slow, 0, fromOne, 408), PerAddress) << board.Stderr();
    EXPECT_EQ(Count(slow, 0, fromOne, 503), fromOne - PerAddress);
    EXPECT_NE(slow[fromOne - 1]->Body().find("too many connections from this address"),
              std::string::npos)
        << slow[fromOne - 1]->in;
    // Many addresses: each head, and each slow body, cut at its deadline.
    EXPECT_EQ(Count(slow, fromOne, fromOne + fromMany, 408), fromMany);
    EXPECT_EQ(Count(slow, fromOne + fromMany, slow.size(), 408), bodies);
    EXPECT_EQ(Honest(HealthCheck, std::chrono::seconds(1)), 200);
}

TEST_F(BoardConnections, AnAddressAtItsCapGivesUpAnIdleConnectionNotAWorkingOne) {
    // Kept-alive connections, each done with its request and idle now.
    Connections idle;
    for (int i = 0; i < PerAddress; ++i) {
        idle.push_back(std::make_unique<RawConnection>(board.port, "127.0.0.3"));
        idle.back()->Send(HealthCheck);
        zt::AwaitAnswer(*idle.back(), std::chrono::seconds(5));
        ASSERT_EQ(idle.back()->Status(), 200) << i;
    }
    RawConnection next(board.port, "127.0.0.3");
    next.Send(HealthCheck);
    zt::AwaitAnswer(next, std::chrono::seconds(5));
    EXPECT_EQ(next.Status(), 200) << next.in;
    for (auto& c : idle) c->Next();
    zt::AwaitAnswers(idle, std::chrono::milliseconds(500));
    int gone = 0;
    for (auto& c : idle) gone += c->closed || c->reset;
    EXPECT_EQ(gone, 1) << "the longest idle one gives way";

    // Connections in the middle of a request do not give way.
    Connections busy;
    for (int i = 0; i < PerAddress; ++i) {
        busy.push_back(std::make_unique<RawConnection>(board.port, "127.0.0.4"));
        busy.back()->Send("GET /healthz HTTP/1.1\r\n");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RawConnection refused(board.port, "127.0.0.4");
    refused.Send(HealthCheck);
    zt::AwaitAnswer(refused, std::chrono::seconds(1));
    EXPECT_EQ(refused.Status(), 503) << refused.in;
    EXPECT_FALSE(refused.Header("Retry-After").empty());
    EXPECT_EQ(refused.Header("Connection"), "close");
}

TEST_F(BoardConnections, RequestsSentOneBehindAnotherAreAnsweredInOrder) {
    RawConnection c(board.port);
    c.Send(HealthCheck + Submission + "GET /api/top?limit=3 HTTP/1.1\r\nHost: x\r\n\r\n" +
           HealthCheck);
    for (int expected : {200, 422, 200, 200}) {
        zt::AwaitAnswer(c, std::chrono::seconds(5));
        ASSERT_TRUE(c.Whole()) << c.in;
        EXPECT_EQ(c.Status(), expected) << c.in;
        c.Next();
    }
    EXPECT_FALSE(c.closed);
}

TEST_F(BoardConnections, AHeadLongerThanAnyRequestNeedsIsRefused) {
    RawConnection c(board.port);
    std::string head = "GET /healthz HTTP/1.1\r\n";
    while (head.size() < 40 * 1024) head += "X-Padding: " + std::string(100, 'p') + "\r\n";
    c.Send(head);
    zt::AwaitAnswer(c, std::chrono::seconds(2));
    EXPECT_EQ(c.Status(), 431) << c.in;
    EXPECT_EQ(Honest(HealthCheck, std::chrono::seconds(1)), 200);
}

// A board that holds no more connections than asked: when all are taken, the one that has
// waited longest for its request gives way to a new one, so an honest client still gets in.
TEST_F(BoardConnections, AFullBoardMakesRoomByDroppingTheSlowest) {
    zt::BoardProcess small =
        zt::StartBoard(cluster->Conninfo(database), logs, {"--connections", "40"});
    ASSERT_GT(small.pid, 0) << small.Stderr();
    Connections slow;
    for (int i = 0; i < 60; ++i) {
        slow.push_back(
            std::make_unique<RawConnection>(small.port, "127.5.0." + std::to_string(i + 1)));
        slow.back()->Send("GET /healthz HTTP/1.1\r\n");
        if (i % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    RawConnection honest(small.port);
    honest.Send(HealthCheck);
    zt::AwaitAnswer(honest, std::chrono::seconds(1));
    EXPECT_EQ(honest.Status(), 200) << honest.in;
    zt::AwaitAnswers(slow, std::chrono::milliseconds(500));
    // The first to come were the first to go.
    EXPECT_EQ(Count(slow, 0, 21, 503), 21);
    EXPECT_EQ(Count(slow, 21, slow.size(), 503), 0);
    EXPECT_EQ(zt::StopBoard(small), 0) << small.Stderr();
}

} // namespace
