#include "board_server.h"

#include "pages.h"

#include "base/data_paths.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <thread>

using nlohmann::json;

namespace {

constexpr int QueuePerWorker = 4;
constexpr int MaxConnections = 8;

void SendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // Replaced, not thrown: a verifier message is echoed and need not be valid UTF-8.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace) + "\n",
                    "application/json");
}

void SendError(httplib::Response& res, int status, const std::string& message) {
    SendJson(res, status, {{"error", message}});
}

std::string Sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    return std::string((const char*)digest, size);
}

// A whole decimal number, nothing else; std::nullopt for "", "12x", "-", out of range.
std::optional<int64_t> Number(const std::string& text) {
    int64_t v = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// A query parameter as a number in [low, high], or the default when absent.
std::optional<int64_t> Param(const httplib::Request& req, const char* key, int64_t fallback,
                             int64_t low, int64_t high) {
    if (!req.has_param(key)) return fallback;
    std::optional<int64_t> v = Number(req.get_param_value(key));
    if (!v || *v < low || *v > high) return std::nullopt;
    return v;
}

// Three letters of the name entry's alphabet: A-Z and the middle dot (U+FF65, as the
// verifier writes code 165).
bool IsRankingName(const std::string& name) {
    int letters = 0;
    for (size_t i = 0; i < name.size(); ++letters) {
        if (name[i] >= 'A' && name[i] <= 'Z')
            i += 1;
        else if (name.compare(i, 3, "\xef\xbd\xa5") == 0)
            i += 3;
        else
            return false;
    }
    return letters == 3;
}

int LittleEndian16(const std::string& bytes, size_t at) {
    return (unsigned char)bytes[at] | (unsigned char)bytes[at + 1] << 8;
}

json RunJson(const RunRow& r) {
    return {{"rank", r.rank},           {"id", r.id},
            {"name", r.name},           {"score", r.score * 10}, // as the game shows it
            {"maxCombo", r.maxCombo},   {"maxFrameAverage", r.maxFrameAverage},
            {"paramCode", r.paramCode}, {"submittedAt", r.submittedAt}};
}

bool ReadInt(const json& report, const char* key, int64_t& out) {
    auto i = report.find(key);
    if (i == report.end() || !i->is_number_integer()) return false;
    out = i->get<int64_t>();
    return true;
}

// The verifier's numbers for a run it reproduced; false when its report lacks one.
bool ReadVerified(const json& report, VerifiedRun& run) {
    int64_t combo, frameAverage, eaten, passes, endReason, paramCode;
    if (!ReadInt(report, "finalScore", run.score) || !ReadInt(report, "score", run.roundScore) ||
        !ReadInt(report, "maxCombo", combo) || !ReadInt(report, "maxFrameAverage", frameAverage) ||
        !ReadInt(report, "eaten", eaten) || !ReadInt(report, "passes", passes) ||
        !ReadInt(report, "endReason", endReason) || !ReadInt(report, "paramCode", paramCode))
        return false;
    run.maxCombo = (int)combo;
    run.maxFrameAverage = (int)frameAverage;
    run.eaten = (int)eaten;
    run.passes = (int)passes;
    run.endReason = (int)endReason;
    run.paramCode = (int)paramCode;
    return true;
}

} // namespace

Board::Board(const BoardOptions& options)
    : options_(options), pool_(options.db, MaxConnections), store_(pool_),
      gate_(options.verifyWorkers, options.verifyWorkers * QueuePerWorker),
      submissions_((size_t)options.submissionsPerMinute, std::chrono::minutes(1)),
      top_(std::chrono::seconds(1)) {
    if (options_.verifier.empty()) {
        const std::string folder = ProgramFolder();
        options_.verifier = (folder.empty() ? "." : folder) + "/zentaris-headless";
    }
}

void Board::Install(httplib::Server& server) {
    server.set_payload_max_length(MaxReplayBody);
    server.Post("/api/runs", [this](const auto& req, auto& res) { Submit(req, res); });
    server.Get("/api/top", [this](const auto& req, auto& res) { Top(req, res); });
    server.Get(R"(/api/runs/([^/]+))", [this](const auto& req, auto& res) { OneRun(req, res); });
    server.Get(R"(/api/runs/([^/]+)/replay)",
               [this](const auto& req, auto& res) { Replay(req, res); });
    server.Get("/healthz", [this](const auto&, auto& res) {
        auto db = pool_.Take();
        pqxx::nontransaction(*db).exec("SELECT 1");
        SendJson(res, 200, {{"ok", true}});
    });
    server.Get("/", [this](const auto& req, auto& res) { IndexPage(req, res); });
    server.Get(R"(/runs/([^/]+))", [this](const auto& req, auto& res) { RunPage(req, res); });

    // Whatever a handler did not answer itself still answers in JSON.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const std::string message =
                res.status == 404   ? "no such resource"
                : res.status == 413 ? "a replay is at most 65536 bytes"
                                    : "request refused (HTTP " + std::to_string(res.status) + ")";
            SendJson(res, res.status, {{"error", message}});
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                what = x.what();
            } catch (...) {}
            fprintf(stderr, "zentaris-board: %s %s: %s\n", req.method.c_str(), req.path.c_str(),
                    what.c_str());
            res.set_header("Retry-After", "10");
            SendError(res, 503, "the ranking's database is not available");
        });
}

void Board::Submit(const httplib::Request& req, httplib::Response& res) {
    if (options_.submissionsPerMinute > 0 && !submissions_.Allow(req.remote_addr)) {
        res.set_header("Retry-After", "60");
        return SendError(res, 429,
                         "more than " + std::to_string(options_.submissionsPerMinute) +
                             " submissions in a minute from this address");
    }
    if (req.body.size() > MaxReplayBody)
        return SendError(res, 413, "a replay is at most 65536 bytes");
    if (req.body.empty())
        return SendError(res, 400, "the body is empty: send the replay file's bytes");
    const std::string sha = Sha256(req.body);
    if (std::optional<int64_t> id = store_.FindBySha(sha))
        return SendJson(res, 409, {{"error", "this replay is already on the board"}, {"id", *id}});

    if (!gate_.Enter()) {
        res.set_header("Retry-After", "5");
        return SendError(res, 503, "too many replays waiting for verification");
    }
    VerifierOutcome v;
    try {
        v = RunVerifier(options_.verifier, req.body, options_.limits);
    } catch (...) {
        gate_.Leave();
        throw;
    }
    gate_.Leave();

    switch (v.kind) {
    case VerifierOutcome::Reproduced:
        break;
    case VerifierOutcome::Differs: {
        json bad = v.report.value("firstBadPass", json());
        return SendJson(
            res, 422,
            {{"error", "the replay does not reproduce its round"}, {"firstBadPass", bad}});
    }
    case VerifierOutcome::Unreadable:
        return SendError(res, 400,
                         "not a readable replay: " + v.report.value("error", std::string("?")));
    case VerifierOutcome::TimedOut:
        fprintf(stderr, "zentaris-board: %s\n", v.detail.c_str());
        res.set_header("Retry-After", "30");
        return SendError(res, 503, v.detail);
    case VerifierOutcome::Failed:
        fprintf(stderr, "zentaris-board: %s\n", v.detail.c_str());
        return SendError(res, 500, "the replay could not be verified: " + v.detail);
    }

    // A verified file is whole, so its header can be read: the story step (ranked runs are
    // score attack only, story rounds have rules of their own) and the simulation version.
    if (LittleEndian16(req.body, 26) != 0)
        return SendError(res, 400, "a story match's replay: only score-attack runs are ranked");
    const json name = v.report.value("name", json());
    if (!name.is_string() || !IsRankingName(name.get<std::string>()))
        return SendError(res, 400, "the replay carries no ranking name");
    VerifiedRun run;
    run.name = name.get<std::string>();
    run.simulationVersion = LittleEndian16(req.body, 6);
    if (!ReadVerified(v.report, run))
        return SendError(res, 500, "the verifier's report lacks a number");

    RunRow stored;
    if (store_.Insert(run, req.body, sha, req.remote_addr, stored) == InsertOutcome::Duplicate)
        return SendJson(res, 409,
                        {{"error", "this replay is already on the board"}, {"id", stored.id}});
    top_.Forget();
    res.set_header("Location", "/api/runs/" + std::to_string(stored.id));
    SendJson(res, 201,
             {{"id", stored.id},
              {"rank", stored.rank},
              {"score", stored.score * 10},
              {"name", stored.name}});
}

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
    const TopPage top = ReadTop((int)*limit, *offset);
    json runs = json::array();
    for (const RunRow& r : top.runs) runs.push_back(RunJson(r));
    SendJson(res, 200, {{"total", top.total}, {"runs", runs}});
}

void Board::OneRun(const httplib::Request& req, httplib::Response& res) {
    std::optional<int64_t> id = Number(req.matches[1]);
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
    res.set_header("Content-Disposition",
                   "attachment; filename=\"zentaris-run-" + std::to_string(*id) + ".ztr\"");
    res.set_content(*bytes, "application/octet-stream");
}

void Board::IndexPage(const httplib::Request& req, httplib::Response& res) {
    std::optional<int64_t> page = Param(req, "page", 1, 1, INT64_MAX / RunsPerPage);
    if (!page) {
        res.status = 400;
        return res.set_content(NotFoundHtml("page must be a whole number, 1 or more"),
                               "text/html; charset=utf-8");
    }
    const int64_t offset = (*page - 1) * RunsPerPage;
    const TopPage top = ReadTop(RunsPerPage, offset);
    res.set_content(TopPageHtml(top, *page), "text/html; charset=utf-8");
}

void Board::RunPage(const httplib::Request& req, httplib::Response& res) {
    std::optional<int64_t> id = Number(req.matches[1]);
    std::optional<RunRow> run;
    if (id && *id > 0) run = store_.Run(*id);
    if (!run) {
        res.status = 404;
        return res.set_content(NotFoundHtml("no such run"), "text/html; charset=utf-8");
    }
    res.set_content(RunPageHtml(*run), "text/html; charset=utf-8");
}
