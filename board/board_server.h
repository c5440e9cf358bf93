// The board's HTTP routes over a run store and the verifier.
#pragma once

#include "rate_limit.h"
#include "store.h"
#include "top_cache.h"
#include "verifier.h"

#include <httplib.h>
#include <string>

struct BoardOptions {
    std::string db = "dbname=zentaris";
    std::string host = "127.0.0.1";
    int port = 8642;
    std::string verifier; // default: zentaris-headless beside the server
    int verifyWorkers = 1;
    int submissionsPerMinute = 10; // per address; 0: no limit (behind a proxy that limits)
    VerifierLimits limits;
};

constexpr size_t MaxReplayBody = 64 * 1024;

class Board {
  public:
    explicit Board(const BoardOptions& options);
    void Install(httplib::Server& server);

  private:
    void Submit(const httplib::Request& req, httplib::Response& res);
    void Top(const httplib::Request& req, httplib::Response& res);
    void OneRun(const httplib::Request& req, httplib::Response& res);
    void Replay(const httplib::Request& req, httplib::Response& res);
    void IndexPage(const httplib::Request& req, httplib::Response& res);
    void RunPage(const httplib::Request& req, httplib::Response& res);

    BoardOptions options_;
    ConnectionPool pool_;
    RunStore store_;
    VerifyGate gate_;
    RateLimit submissions_;
    TopCache top_;
};
