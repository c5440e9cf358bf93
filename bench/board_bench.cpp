// SPDX-License-Identifier: MIT
// zentaris-board-bench: the world ranking under load, on loopback. Starts a PostgreSQL
// cluster of its own (durable, as a real board runs) and the server, fills the table, then
//  - reads the top list with 16 connections, and
//  - submits replays the runner recorded with 2 clients against 2 verify workers, then the
//    same to a board verifying with the runner instead of zentaris-verify,
//  - asks /healthz over and over while hundreds of slow clients send their requests a line
//    at a time (`--slow-board PROGRAM` runs that part against another server too, an older
//    one, say),
// each bounded in count and time, and prints throughput, median and 99th percentile.
#include "support/board_rig.h"
#include "support/raw_connection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Load {
    std::vector<double> millis; // one per answered request
    int failed = 0;
    double seconds = 0;
};

// `threads` clients, each with its own keep-alive connection, run `request(client, i)` for
// i = 0 .. count-1 between them, until done or `limit` has passed.
template <class Request>
Load Drive(int threads, int count, std::chrono::seconds limit, Request request) {
    Load load;
    std::mutex mutex;
    std::atomic<int> next{0};
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            std::vector<double> mine;
            int failed = 0;
            for (int i; (i = next++) < count && Clock::now() - start < limit;) {
                const auto t0 = Clock::now();
                const bool ok = request(i);
                mine.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                failed += ok ? 0 : 1;
            }
            std::lock_guard<std::mutex> lock(mutex);
            load.millis.insert(load.millis.end(), mine.begin(), mine.end());
            load.failed += failed;
        });
    }
    for (std::thread& w : workers) w.join();
    load.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(load.millis.begin(), load.millis.end());
    return load;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, (size_t)(p * (double)sorted.size()))];
}

void Report(const char* what, const Load& load) {
    printf("%-44s %6zu in %5.2f s  %8.1f/s  p50 %7.2f ms  p99 %7.2f ms  failed %d\n", what,
           load.millis.size(), load.seconds, (double)load.millis.size() / load.seconds,
           Percentile(load.millis, 0.5), Percentile(load.millis, 0.99), load.failed);
}

// /healthz asked from 127.0.0.1 every 300 ms for 10 s, each on a connection of its own,
// while `many` slow clients from as many addresses of 127.0.0.0/8 and `fromOne` from one
// other address send a request's head a line a second.
Load HealthUnderSlowClients(int port, int many, int fromOne) {
    std::vector<std::unique_ptr<zt::RawConnection>> slow;
    for (int i = 0; i < many + fromOne; ++i)
        slow.push_back(std::make_unique<zt::RawConnection>(
            port, i < fromOne
                      ? std::string("127.0.0.2")
                      : "127.7." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1)));
    for (auto& c : slow) c->Send("GET /api/top HTTP/1.1\r\n");
    Load load;
    const auto start = Clock::now();
    auto line = start;
    while (Clock::now() - start < std::chrono::seconds(10)) {
        if (Clock::now() - line >= std::chrono::seconds(1)) {
            for (auto& c : slow)
                if (!c->closed && !c->reset && c->Send("X-Slow: 1\r\n")) c->Read();
            line = Clock::now();
        }
        const auto t0 = Clock::now();
        zt::RawConnection honest(port, "127.0.0.1");
        honest.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
        zt::AwaitAnswer(honest, std::chrono::seconds(30));
        load.millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        load.failed += honest.Status() == 200 ? 0 : 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    load.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(load.millis.begin(), load.millis.end());
    return load;
}

void ReportSlowClients(const char* which, int port) {
    for (const auto& [many, fromOne] : {std::pair{0, 70}, std::pair{300, 0}}) {
        const Load load = HealthUnderSlowClients(port, many, fromOne);
        printf("%s: /healthz under %d slow clients from %d addresses: p50 %.1f ms, worst %.1f ms, "
               "unanswered %d of %zu\n",
               which, many + fromOne, many + (fromOne ? 1 : 0), Percentile(load.millis, 0.5),
               load.millis.empty() ? 0 : load.millis.back(), load.failed, load.millis.size());
    }
}

} // namespace

int main(int argc, char** argv) {
    int reads = 20000, submissions = 40, rows = 10000;
    std::string slowBoard; // another server to hold against slow clients
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--slow-board")) slowBoard = argv[i + 1];
        if (!strcmp(argv[i], "--reads")) reads = atoi(argv[i + 1]);
        if (!strcmp(argv[i], "--submissions")) submissions = atoi(argv[i + 1]);
        if (!strcmp(argv[i], "--rows")) rows = atoi(argv[i + 1]);
    }
    if (rows <= 100) {
        // The reads page through the table a hundred rows at a time.
        fprintf(stderr, "zentaris-board-bench: --rows must be more than 100\n");
        return 2;
    }
    if (!zt::PostgresMissing().empty()) {
        fprintf(stderr, "zentaris-board-bench: %s\n", zt::PostgresMissing().c_str());
        return 1;
    }
    // Replays that all verify, each a play of its own (a copy would be refused as one).
    std::vector<std::string> replays;
    for (int i = 0; i < submissions; ++i) replays.push_back(zt::RecordedReplay(100u + (unsigned)i));
    if (std::any_of(replays.begin(), replays.end(),
                    [](const std::string& r) { return r.empty(); })) {
        fprintf(stderr, "zentaris-board-bench: the runner recorded no replay\n");
        return 1;
    }

    zt::PgCluster cluster(true);
    if (!cluster.Running()) {
        fprintf(stderr, "zentaris-board-bench: the cluster did not start:\n%s",
                cluster.Log().c_str());
        return 1;
    }
    const std::string db = cluster.NewDatabase();
    zt::TempDir logs;
    zt::BoardProcess board =
        zt::StartBoard(cluster.Conninfo(db), logs, {"--verify-workers", "2", "--rate-limit", "0"});
    if (board.pid <= 0) {
        fprintf(stderr, "zentaris-board-bench: the board did not start:\n%s",
                board.Stderr().c_str());
        return 1;
    }
    cluster.Sql(zt::MadeUpRuns(rows), db);
    cluster.Sql("ANALYZE runs", db);
    printf("zentaris-board on 127.0.0.1:%d, %d runs in the table, %u cores\n", board.port, rows,
           std::thread::hardware_concurrency());

    // Each client keeps one connection open, as a browser or a load balancer would.
    auto clients = [&](int n) {
        std::vector<std::unique_ptr<httplib::Client>> c;
        for (int i = 0; i < n; ++i) {
            c.push_back(std::make_unique<httplib::Client>("127.0.0.1", board.port));
            c.back()->set_keep_alive(true);
            c.back()->set_tcp_nodelay(true);
            c.back()->set_read_timeout(30, 0);
        }
        return c;
    };
    auto readers = clients(16);
    std::atomic<int> slot{0};
    thread_local int mine = -1;
    auto read = [&](int) {
        if (mine < 0) mine = slot++;
        auto r = readers[(size_t)mine]->Get("/api/top?limit=100");
        return r && r->status == 200;
    };
    Drive(16, 500, std::chrono::seconds(10), read); // warm up the connections and the cache
    slot = 0;
    Report("GET /api/top?limit=100, 16 connections",
           Drive(16, reads, std::chrono::seconds(20), read));
    // Offsets spread over the table, so nearly every read misses the server's short cache.
    Report("GET /api/top, offsets spread (from the DB)",
           Drive(16, reads / 4, std::chrono::seconds(20), [&](int i) {
               if (mine < 0) mine = slot++;
               const std::string path =
                   "/api/top?limit=100&offset=" + std::to_string(i * 37 % (rows - 100));
               auto r = readers[(size_t)mine % 16]->Get(path.c_str());
               return r && r->status == 200;
           }));

    auto senders = clients(2);
    std::atomic<int> senderSlot{0};
    thread_local int sender = -1;
    Report("POST /api/runs (verified), 2 clients",
           Drive(2, submissions, std::chrono::seconds(60), [&](int i) {
               if (sender < 0) sender = senderSlot++;
               auto r = senders[(size_t)sender]->Post("/api/runs", replays[(size_t)i],
                                                      "application/octet-stream");
               return r && r->status == 201;
           }));

    // The verifier alone, one at a time, for comparison.
    zt::TempDir scratch;
    zt::WriteFile(scratch / "r.ztr", replays[0]);
    std::vector<double> alone;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        zt::RunProgram(ZENTARIS_VERIFY, {"--verify", scratch / "r.ztr"}, "", scratch / "out.json");
        alone.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(alone.begin(), alone.end());
    printf("zentaris-verify alone (the board's verifier), median of 5: %.1f ms\n", alone[2]);
    ReportSlowClients("this board", board.port);
    zt::StopBoard(board);
    if (!slowBoard.empty()) {
        zt::BoardProcess other =
            zt::StartBoard(cluster.Conninfo(db), logs, {"--rate-limit", "0"}, slowBoard);
        if (other.pid > 0) ReportSlowClients(slowBoard.c_str(), other.port);
        zt::StopBoard(other);
    }

    // The same submissions to a board that verifies with the runner, as boards did before
    // the lean verifier: an empty database, so each is a new play again.
    const std::string before = cluster.NewDatabase();
    zt::BoardProcess old = zt::StartBoard(
        cluster.Conninfo(before), logs,
        {"--verify-workers", "2", "--rate-limit", "0", "--verifier", ZENTARIS_HEADLESS});
    if (old.pid <= 0) {
        fprintf(stderr, "zentaris-board-bench: the runner's board did not start:\n%s",
                old.Stderr().c_str());
        return 1;
    }
    std::vector<std::unique_ptr<httplib::Client>> oldSenders;
    for (int i = 0; i < 2; ++i) {
        oldSenders.push_back(std::make_unique<httplib::Client>("127.0.0.1", old.port));
        oldSenders.back()->set_keep_alive(true);
        oldSenders.back()->set_read_timeout(30, 0);
    }
    senderSlot = 0;
    thread_local int oldSender = -1;
    Report("POST /api/runs, verified by the runner",
           Drive(2, submissions, std::chrono::seconds(60), [&](int i) {
               if (oldSender < 0) oldSender = senderSlot++;
               auto r = oldSenders[(size_t)oldSender]->Post("/api/runs", replays[(size_t)i],
                                                            "application/octet-stream");
               return r && r->status == 201;
           }));
    zt::StopBoard(old);
    return 0;
}
