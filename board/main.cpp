// SPDX-License-Identifier: MIT
// zentaris-board: the world ranking. Stores a run only after the verifier (zentaris-verify)
// has played its replay again; serves the top list as JSON and as a web page, and the web
// build that watches runs in the browser.
#include "board_server.h"
#include "guarded_server.h"
#include "migrations.h"
#include "temp_files.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <thread>

namespace {

// Connections the kernel holds for the accepting thread (capped by net.core.somaxconn).
constexpr int ListenBacklog = 4096;
// A temporary replay lives no longer than one verification (5 s); older ones are leftovers.
constexpr auto StaleTempAge = std::chrono::minutes(1);

const char* const UsageText =
    "usage: zentaris-board [--db CONNINFO] [--listen HOST:PORT] [--verifier PATH]\n"
    "       [--verify-workers N] [--verify-memory MIB] [--rate-limit N] [--web DIR]\n"
    "       [--connections N] [--connections-per-address N]\n";

[[noreturn]] void Usage(const std::string& problem) {
    fprintf(stderr, "zentaris-board: %s\n%s", problem.c_str(), UsageText);
    exit(2);
}

int PositiveNumber(const std::string& text, const char* option, int low) {
    char* end = nullptr;
    long v = strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || v < low || v > 1000000)
        Usage(std::string("bad value for ") + option);
    return (int)v;
}

BoardOptions ReadOptions(int argc, char** argv) {
    BoardOptions o;
    unsigned cores = std::thread::hardware_concurrency();
    o.verifyWorkers = cores > 0 ? (int)cores : 1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            printf("%s", UsageText);
            exit(0);
        }
        if (i + 1 >= argc) Usage(a + " needs a value");
        std::string v = argv[++i];
        if (a == "--db")
            o.db = v;
        else if (a == "--listen") {
            size_t colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0) Usage("--listen takes HOST:PORT");
            o.host = v.substr(0, colon);
            o.port = PositiveNumber(v.substr(colon + 1), "--listen", 0);
            if (o.port > 65535) Usage("bad port in --listen");
        } else if (a == "--verifier")
            o.verifier = v;
        else if (a == "--web")
            o.web = v;
        else if (a == "--verify-workers")
            o.verifyWorkers = PositiveNumber(v, "--verify-workers", 1);
        else if (a == "--rate-limit")
            o.submissionsPerMinute = PositiveNumber(v, "--rate-limit", 0);
        else if (a == "--verify-memory")
            o.limits.memoryMiB = PositiveNumber(v, "--verify-memory", 0);
        else if (a == "--connections")
            o.connections.total = PositiveNumber(v, "--connections", 1);
        else if (a == "--connections-per-address")
            o.connections.perAddress = PositiveNumber(v, "--connections-per-address", 0);
        else
            Usage("unknown option " + a);
    }
    return o;
}

} // namespace

int main(int argc, char** argv) {
    const BoardOptions options = ReadOptions(argc, argv);

    // The stop signals are taken by one thread, which stops the server cleanly; every
    // other thread (and, until it resets it, every verifier) has them blocked.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    signal(SIGPIPE, SIG_IGN);

    try {
        pqxx::connection db(options.db);
        for (const std::string& name : ApplyMigrations(db))
            fprintf(stderr, "zentaris-board: applied %s\n", name.c_str());
    } catch (const std::exception& e) {
        fprintf(stderr, "zentaris-board: database: %s\n", e.what());
        return 1;
    }

    if (int stale = RemoveStaleTempFiles(TempFolder(), StaleTempAge))
        fprintf(stderr, "zentaris-board: removed %d stale temporary files from %s\n", stale,
                TempFolder().c_str());

    Board board(options);
    try {
        board.FillPlayIds();
    } catch (const std::exception& e) {
        fprintf(stderr, "zentaris-board: database: %s\n", e.what());
        return 1;
    }
    GuardedServer server(options.connections);
    server.set_tcp_nodelay(true); // small answers go out at once, not after a delayed ACK
    board.Install(server);
    // The library listens with a backlog of 5, which resets connections in a burst; the
    // socket is caught as it is made and listened on again with room for bursts.
    int listening = -1;
    server.set_socket_options([&](int sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });

    int port = options.port;
    if (port == 0)
        port = server.bind_to_any_port(options.host);
    else if (!server.bind_to_port(options.host, port))
        port = -1;
    if (port >= 0 && (listening < 0 || listen(listening, ListenBacklog) != 0)) {
        fprintf(stderr, "zentaris-board: cannot widen the listen backlog\n");
        return 1;
    }
    if (port < 0) {
        fprintf(stderr, "zentaris-board: cannot listen on %s:%d\n", options.host.c_str(),
                options.port);
        return 1;
    }
    printf("zentaris-board: listening on http://%s:%d\n", options.host.c_str(), port);
    fflush(stdout);

    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stops, &sig);
        server.stop();
    });
    server.listen_after_bind();
    // Listening ended without a signal (an error): wake the stopper so it can be joined.
    kill(getpid(), SIGTERM);
    stopper.join();
    return 0;
}
