// SPDX-License-Identifier: MIT
// The board's HTTP routes over a run store and the verifier.
#pragma once

#include "guarded_server.h"
#include "rate_limit.h"
#include "repeated_errors.h"
#include "store.h"
#include "top_cache.h"
#include "verifier.h"
#include "web_build.h"

#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct BoardOptions {
    std::string db = "dbname=zentaris";
    std::string host = "127.0.0.1";
    int port = 8642;
    std::string verifier; // default: zentaris-verify beside the server
    std::string web;      // the web build; default: web/ beside the server
    int verifyWorkers = 1;
    int submissionsPerMinute = 10; // per address; 0: no limit (behind a proxy that limits)
    VerifierLimits limits;
    ConnectionLimits connections; // perAddress 0: no cap (behind a proxy, every client is one)
};

// The longest body the board reads: a replay file is never longer.
constexpr size_t MaxReplayBody = 64 * 1024;
std::string TooLongMessage(); // the refusal of a longer body
// An answer's JSON body with its status.
void SendJson(httplib::Response& res, int status, const nlohmann::json& body);

class Board {
  public:
    explicit Board(const BoardOptions& options);
    ~Board(); // writes the count of errors it held back
    void Install(httplib::Server& server);
    // Gives the runs stored before plays had identities theirs; before serving.
    void FillPlayIds();

  private:
    // What a submission is answered once a step has decided.
    struct Answer {
        int status;
        nlohmann::json body;
        std::vector<std::pair<std::string, std::string>> headers = {};
    };
    using Refusal = std::optional<Answer>; // a step's answer when it ends the submission

    void Submit(const httplib::Request& req, httplib::Response& res,
                const httplib::ContentReader& reader);
    Answer SubmitSteps(const httplib::Request& req, const httplib::ContentReader& reader);
    Refusal RefuseForm(const httplib::Request& req);
    Refusal RefuseSender(const std::string& address);
    Refusal ReadBody(const httplib::ContentReader& reader, std::string& body);
    Refusal Verify(const std::string& replay, VerifierOutcome& outcome);
    Refusal ReadVerdict(const nlohmann::json& report, VerifiedRun& run);
    Answer StoreRun(const VerifiedRun& run, const std::string& replay, const std::string& sha,
                    const std::string& address);

    void Top(const httplib::Request& req, httplib::Response& res);
    TopPage ReadTop(int limit, int64_t offset);
    void OneRun(const httplib::Request& req, httplib::Response& res);
    void Replay(const httplib::Request& req, httplib::Response& res);
    void IndexPage(const httplib::Request& req, httplib::Response& res);
    std::optional<RunRow> RequestedRun(const httplib::Request& req); // by the path's id
    void RunPage(const httplib::Request& req, httplib::Response& res);
    void WatchPage(const httplib::Request& req, httplib::Response& res);
    void PlayPage(const httplib::Request& req, httplib::Response& res);
    void WebFileAnswer(const httplib::Request& req, httplib::Response& res);
    bool Watchable() const; // the web build is there to watch runs with

    BoardOptions options_;
    ConnectionPool pool_;
    RunStore store_;
    VerifyGate gate_;
    RateLimit submissions_;
    TopCache top_;
    RepeatedErrors errors_;
    std::unique_ptr<WebBuild> web_; // null: none found
    // Writes the held-back count of errors each interval, even when no new one comes.
    std::mutex tickMutex_;
    std::condition_variable tick_;
    bool stopping_ = false;
    std::thread ticker_;
};
