// SPDX-License-Identifier: MIT
#include "board_server.h"

#include "pages.h"
#include "play_backfill.h"

#include "base/data_paths.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <thread>

using nlohmann::json;

namespace {

// Wires the ranking's HTTP service together and answers its read requests in JSON or HTML. A
// request first passes the header check set up in Install, then its route's handler parses the id
// or query, asks the store or the cache, and renders through SendJson or a page function. The read
// handlers catch nothing themselves: what the store throws travels up to the exception handler,
// which turns it into a 503. They share the pool, the store, the cache and the web build, which
// may be null. A background thread flushes held-back errors until the destructor joins it.
constexpr int QueuePerWorker = 4;
constexpr int MaxConnections = 8;
constexpr auto ErrorInterval = std::chrono::seconds(10); // repeated errors: a line per interval
const char* const HtmlType = "text/html; charset=utf-8";

// Gives the same one-key object as the fallback error handler in Install, so a client parses one
// shape for both.
void SendError(httplib::Response& res, int status, const std::string& message) {
    SendJson(res, status, {{"error", message}});
}

// A whole decimal number, nothing else; std::nullopt for "", "12x", "-", out of range.
std::optional<int64_t> Number(const std::string& text) {
    int64_t v = 0;
    // from_chars stops at the first character it cannot use without calling that an error, so
    // "12x" is caught by comparing end with the end of the text. A leading minus is accepted: "-5"
    // gives -5, which is why callers check the sign or a range themselves.
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// A query parameter as a number in [low, high], or the default when absent.
std::optional<int64_t> Param(const httplib::Request& req, const char* key, int64_t fallback,
                             int64_t low, int64_t high) {
    // Absent and malformed are kept apart: an absent key gives the fallback, while one that is
    // present but unusable gives std::nullopt, which callers answer with 400. "?limit=" counts as
    // present and is refused.
    if (!req.has_param(key)) return fallback;
    std::optional<int64_t> v = Number(req.get_param_value(key));
    if (!v || *v < low || *v > high) return std::nullopt;
    return v;
}

// A body the board will not read, told from the head alone: a Content-Length given twice or
// not a whole number (400), or over the limit however many digits it has (413). Answered
// before a byte of the body is read, and the connection goes with the answer.
bool RefuseDeclaredBody(const httplib::Request& req, httplib::Response& res) {
    const size_t given = req.get_header_value_count("Content-Length");
    // With no declared length there is nothing to judge here; the payload limit set in Install
    // applies while the body is read.
    if (given == 0) return false;
    auto refuse = [&](int status, const std::string& message) {
        // The body stays unread, so on a kept connection its bytes would be taken for the next
        // request.
        res.set_header("Connection", "close");
        SendError(res, status, message);
        return true;
    };
    const std::string text = req.get_header_value("Content-Length");
    if (given > 1) return refuse(400, "Content-Length is given more than once");
    // Checked before std::stoul, which would throw on empty text and accept a sign or leading
    // spaces.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return refuse(400, "Content-Length must be a whole number of bytes");
    // For "000" the search finds nothing and returns npos; the minimum makes that the text's size,
    // so value becomes empty and counts as zero.
    const size_t zeros = std::min(text.find_first_not_of('0'), text.size()); // count nothing
    const std::string value = text.substr(zeros);
    // The digit count is tested first so that std::stoul sees nine digits at most and cannot
    // overflow. "0065537" becomes "65537", one over the limit of 65536, and is refused; "0065536"
    // passes.
    if (value.size() > 9 || (!value.empty() && std::stoul(value) > MaxReplayBody))
        return refuse(413, TooLongMessage());
    return false;
}

// Shared by the list and the single run, so both carry the same fields. A stored score of 1234
// goes out as 12340.
json RunJson(const RunRow& r) {
    return {{"rank", r.rank},           {"id", r.id},
            {"name", r.name},           {"score", r.score * 10}, // as the game shows it
            {"maxCombo", r.maxCombo},   {"maxFrameAverage", r.maxFrameAverage},
            {"paramCode", r.paramCode}, {"submittedAt", r.submittedAt}};
}

} // namespace

void SendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // Replaced, not thrown: a verifier message is echoed and need not be valid UTF-8.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace) + "\n",
                    "application/json");
}

// store_ is built on pool_, so pool_ has to stay declared before it in the class. The gate gets
// the worker count and four times that number: 1 and 4 by default, 3 and 12 for three workers.
Board::Board(const BoardOptions& options)
    : options_(options), pool_(options.db, MaxConnections), store_(pool_),
      gate_(options.verifyWorkers, options.verifyWorkers * QueuePerWorker),
      submissions_((size_t)options.submissionsPerMinute, std::chrono::minutes(1)),
      top_(std::chrono::seconds(1)), errors_(stderr, ErrorInterval) {
    const std::string folder = ProgramFolder().empty() ? "." : ProgramFolder();
    if (options_.verifier.empty()) options_.verifier = folder + "/zentaris-verify";
    if (options_.web.empty()) options_.web = folder + "/web";
    std::string why;
    // A null result is a valid state, not a failure to start: the ranking still works, and each
    // use of web_ has to test for null first.
    web_ = WebBuild::Load(options_.web, why);
    if (web_)
        fprintf(stderr, "zentaris-board: serving the web build in %s (%zu names)\n",
                options_.web.c_str(), web_->Count());
    else
        fprintf(stderr,
                "zentaris-board: no web build (%s): the ranking is served, watching runs is "
                "not (scripts/build-web makes one; --web DIR names another)\n",
                why.c_str());
    // Started as the last step, when the members it uses exist and nothing after it can throw past
    // a running thread.
    ticker_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(tickMutex_);
        // wait_for returns false on a timeout with stopping_ still unset, so the loop flushes
        // about once a second; it returns true and ends the loop as soon as stopping_ is seen.
        while (!tick_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; }))
            errors_.Flush();
    });
}

Board::~Board() {
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the thread's
        // test of stopping_ and its wait.
        std::lock_guard<std::mutex> lock(tickMutex_);
        stopping_ = true;
    }
    tick_.notify_all();
    // Joined before the last flush and before the members go away, since the thread uses errors_,
    // tick_ and tickMutex_.
    ticker_.join();
    errors_.Flush(RepeatedErrors::Clock::now(), true);
}

// The leading :: is needed: without it the name would find this member instead of the free
// function.
void Board::FillPlayIds() {
    ::FillPlayIds(pool_, store_, options_.verifier, options_.limits, options_.verifyWorkers);
}

void Board::Install(httplib::Server& server) {
    // Covers bodies whose length is not declared in advance; RefuseDeclaredBody handles the
    // declared ones from the headers.
    server.set_payload_max_length(MaxReplayBody);
    // Handled ends the request with the refusal already in res, so no route runs; Unhandled lets
    // routing go on.
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        return RefuseDeclaredBody(req, res) ? httplib::Server::HandlerResponse::Handled
                                            : httplib::Server::HandlerResponse::Unhandled;
    });
    // A client that waits to hear before it sends its body hears the refusal instead.
    server.set_expect_100_continue_handler([](const httplib::Request& req, httplib::Response& res) {
        return RefuseDeclaredBody(req, res) ? res.status : 100;
    });
    // Registered with a content reader, so Submit runs before the body has been read and pulls it
    // in itself.
    server.Post("/api/runs",
                [this](const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& reader) { Submit(req, res, reader); });
    server.Get("/api/top", [this](const auto& req, auto& res) { Top(req, res); });
    // The id pattern excludes slashes, so this route does not swallow "/api/runs/7/replay", which
    // belongs to the next one.
    server.Get(R"(/api/runs/([^/]+))", [this](const auto& req, auto& res) { OneRun(req, res); });
    server.Get(R"(/api/runs/([^/]+)/replay)",
               [this](const auto& req, auto& res) { Replay(req, res); });
    // Answers 200 after a real round trip to the database; an exception from either step ends in
    // the 503 below.
    server.Get("/healthz", [this](const auto&, auto& res) {
        auto db = pool_.Take();
        pqxx::nontransaction(*db).exec("SELECT 1");
        SendJson(res, 200, {{"ok", true}});
    });
    server.Get("/", [this](const auto& req, auto& res) { IndexPage(req, res); });
    server.Get(R"(/runs/([^/]+))", [this](const auto& req, auto& res) { RunPage(req, res); });
    server.Get(R"(/runs/([^/]+)/watch)",
               [this](const auto& req, auto& res) { WatchPage(req, res); });
    server.Get(std::string(WebPrefix) + "(.+)",
               [this](const auto& req, auto& res) { WebFileAnswer(req, res); });
    server.Get("/play", [this](const auto& req, auto& res) { PlayPage(req, res); });

    // Whatever a handler did not answer itself still answers in JSON.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // A body already present is a handler's own error, JSON or an HTML page, and must not
            // be overwritten.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const std::string message =
                res.status == 404   ? "no such resource"
                : res.status == 413 ? TooLongMessage()
                                    : "request refused (HTTP " + std::to_string(res.status) + ")";
            SendJson(res, res.status, {{"error", message}});
            return httplib::Server::HandlerResponse::Handled;
        }));
    // While the database is down every request lands here: counted, not a line each.
    server.set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
            std::string what = "unknown";
            try {
                // Rethrowing is how the text is got out of the exception_ptr. Both catches keep it
                // inside this handler, and something not derived from std::exception is noted as
                // "unknown".
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                what = x.what();
            } catch (...) {}
            // The exception's text goes to the error log; the client gets the fixed message below.
            errors_.Note(req.method + " " + req.path + ": " + what);
            res.set_header("Retry-After", "10");
            SendError(res, 503, "the ranking's database is not available");
        });
}

// The cache gets the queries as callbacks, to run when it needs fresh rows. The total has its own
// entry, as it does not depend on limit or offset, and is set on this local copy of the page.
TopPage Board::ReadTop(int limit, int64_t offset) {
    TopPage top = top_.Get(limit, offset, [&] { return store_.Top(limit, offset); });
    top.total = top_.Total([&] { return store_.Count(); });
    return top;
}

void Board::Top(const httplib::Request& req, httplib::Response& res) {
    std::optional<int64_t> limit = Param(req, "limit", 100, 1, 100);
    if (!limit) return SendError(res, 400, "limit must be a whole number from 1 to 100");
    std::optional<int64_t> offset = Param(req, "offset", 0, 0, INT64_MAX);
    if (!offset) return SendError(res, 400, "offset must be a whole number, 0 or more");
    // The cast to int loses nothing, as Param has already held limit to 1 through 100.
    const TopPage top = ReadTop((int)*limit, *offset);
    json runs = json::array();
    for (const RunRow& r : top.runs) runs.push_back(RunJson(r));
    SendJson(res, 200, {{"total", top.total}, {"runs", runs}});
}

void Board::OneRun(const httplib::Request& req, httplib::Response& res) {
    std::optional<int64_t> id = Number(req.matches[1]);
    // Number lets "0" and "-5" through, so the sign is tested here. A malformed id gets 400, a
    // well-formed one without a run 404.
    if (!id || *id <= 0) return SendError(res, 400, "a run's id is a whole number");
    std::optional<RunRow> run = store_.Run(*id);
    if (!run) return SendError(res, 404, "no run " + std::to_string(*id));
    SendJson(res, 200, RunJson(*run));
}

void Board::Replay(const httplib::Request& req, httplib::Response& res) {
    std::optional<int64_t> id = Number(req.matches[1]);
    if (!id || *id <= 0) return SendError(res, 400, "a run's id is a whole number");
    std::optional<std::string> bytes = store_.Replay(*id);
    if (!bytes) return SendError(res, 404, "no run " + std::to_string(*id));
    // The file name is made from the parsed number, not the path's text: a request for "007"
    // downloads zentaris-run-7.ztr.
    res.set_header("Content-Disposition",
                   "attachment; filename=\"zentaris-run-" + std::to_string(*id) + ".ztr\"");
    res.set_content(*bytes, "application/octet-stream");
}

void Board::IndexPage(const httplib::Request& req, httplib::Response& res) {
    // The upper bound keeps the multiplication below from overflowing. Page 1 gives offset 0, page
    // 2 gives RunsPerPage.
    std::optional<int64_t> page = Param(req, "page", 1, 1, INT64_MAX / RunsPerPage);
    if (!page) {
        res.status = 400;
        return res.set_content(NotFoundHtml("page must be a whole number, 1 or more"), HtmlType);
    }
    const int64_t offset = (*page - 1) * RunsPerPage;
    const TopPage top = ReadTop(RunsPerPage, offset);
    res.set_content(TopPageHtml(top, *page, Watchable()), HtmlType);
}

// A malformed id and an unknown one both come back as std::nullopt, so the HTML pages answer 404
// for either, unlike the JSON routes.
std::optional<RunRow> Board::RequestedRun(const httplib::Request& req) {
    std::optional<int64_t> id = Number(req.matches[1]);
    if (!id || *id <= 0) return std::nullopt;
    return store_.Run(*id);
}

void Board::RunPage(const httplib::Request& req, httplib::Response& res) {
    std::optional<RunRow> run = RequestedRun(req);
    if (!run) {
        res.status = 404;
        return res.set_content(NotFoundHtml("no such run"), HtmlType);
    }
    res.set_content(RunPageHtml(*run, Watchable()), HtmlType);
}

bool Board::Watchable() const {
    return web_ && !web_->Url("watch.js").empty();
}

void Board::WatchPage(const httplib::Request& req, httplib::Response& res) {
    // Tested before the run is looked up, which spares a query and guarantees that web_ is not
    // null where the script's URL is taken below.
    if (!Watchable()) {
        res.status = 404;
        return res.set_content(NotFoundHtml("this board serves no web build to watch runs with: "
                                            "download the replay and watch it with zentaris "
                                            "--replay FILE"),
                               HtmlType);
    }
    std::optional<RunRow> run = RequestedRun(req);
    if (!run) {
        res.status = 404;
        return res.set_content(NotFoundHtml("no such run"), HtmlType);
    }
    // A stored copy must be checked with the server before reuse, because the page embeds the
    // script URL of the build being served.
    res.set_header("Cache-Control", "no-cache");
    res.set_content(WatchPageHtml(*run, web_->Url("watch.js")), HtmlType);
}

// The whole game, its page reading every file of the build from /web/ as the watch page does.
void Board::PlayPage(const httplib::Request&, httplib::Response& res) {
    const WebFile* page = web_ ? web_->File("play.html") : nullptr;
    if (!page) {
        res.status = 404;
        return res.set_content(NotFoundHtml("this board serves no web build to play with"),
                               HtmlType);
    }
    // A copy, so the insertion below leaves the shared build's file as it was.
    std::string html = *page->plain;
    const size_t head = html.find("<head>");
    if (head != std::string::npos)
        html.insert(head + 6, std::string("\n<base href=\"") + WebPrefix + "\">");
    res.set_header("Cache-Control", "no-cache");
    res.set_content(html, HtmlType);
}

void Board::WebFileAnswer(const httplib::Request& req, httplib::Response& res) {
    // The captured path may contain slashes, so files in subfolders can be named. No build and no
    // such file give the same 404.
    const WebFile* file = web_ ? web_->File(req.matches[1]) : nullptr;
    if (!file) return SendError(res, 404, "no such file in the web build");
    SendWebFile(req, res, *file);
}
