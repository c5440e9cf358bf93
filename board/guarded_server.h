// SPDX-License-Identifier: MIT
// The board's HTTP server: cpp-httplib's request handling behind a reception of its own.
//
// The library gives each connection a thread from the moment it is accepted, and a thread
// waits as long as its client likes between the bytes of a request and between requests: a
// few dozen slow clients hold every thread and the board answers nobody. Here one thread
// (the reception) holds every connection while its request arrives, polling them all; only a
// request whose head and body are both in (a body of unknown length: its head) goes to a
// worker, which runs it through the library's own process_request and hands the connection
// back (after a few milliseconds by it, when no other request waits, for a client that asks
// again at once). So a slow client holds a socket and a few bytes, never a thread, and:
// - a request's head must arrive within `head` of its first byte (of the connection's
//   opening, for its first request), and its body at `bodyRate` bytes a second after that;
// - an idle connection is closed after `keepAlive`, and at once when the reception is full
//   and another client knocks (the oldest idle one goes first, then the slowest head);
// - one address holds at most `perAddress` connections (its idle ones give way to its new
//   ones); a connection over the cap is answered 503 and closed at once.
// A subclass of the library's server rather than a proxy of our own in front of it: the
// library's parsing, routing and answers stay as they are, and a worker gets a stream over
// bytes that are already here.
//
// Every answer also passes AnswerRange (byte_ranges.h) on its way out: the server takes the
// library's post-routing handler for itself and leaves the library no ranges to apply.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

struct ConnectionLimits {
    int workers = 32;    // threads running requests that have arrived whole
    int perAddress = 64; // connections one client address holds; 0: no cap (behind a proxy)
    int total = 0;       // connections held in all; 0: what the open-file limit leaves room for
    std::chrono::milliseconds head{5000};
    std::chrono::milliseconds keepAlive{5000};
    size_t headBytes = 32 * 1024;
    size_t bodyBytes = 64 * 1024; // bodies up to this size are received before a worker runs
    size_t bodyRate = 4096;       // bytes a second, after a grace of `head`
    std::chrono::milliseconds writeStall{5000}; // a client that takes nothing of an answer
    int requestsPerConnection = 1000;
};

class GuardedServer : public httplib::Server {
  public:
    explicit GuardedServer(const ConnectionLimits& limits);
    ~GuardedServer() override;
    const ConnectionLimits& Limits() const { return limits_; }

  private:
    class Reception;
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
    Reception* reception_ = nullptr; // the library's task queue while it listens
};
