// SPDX-License-Identifier: MIT
// Taking a run: the submission's steps, each of which may end it with its answer.
#include "board_server.h"

#include <openssl/evp.h>

using nlohmann::json;

namespace {

// Takes a submission from request to ranked row, cheapest steps first: sender and form are judged
// before the body is read, known bytes are looked up before a verifier process starts, and the
// store is written last. The steps run from SubmitSteps return a Refusal, which is empty to go on
// or holds the Answer that ends the submission. What they find passes along by reference: the
// replay's bytes, the verifier's outcome, then the VerifiedRun. The name and numbers stored come
// from the verifier's report, not from fields the client sends.
std::string Sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    return std::string((const char*)digest, size);
}

// Three letters of the name entry's alphabet: A-Z and the middle dot (U+FF65, as the
// verifier writes code 165).
bool IsRankingName(const std::string& name) {
    int letters = 0;
    // The loop counts letters while i moves by bytes: "A", the dot, "B" is 5 bytes but 3 letters.
    // A dot cut short at the end of the string does not compare equal, so it is refused.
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

json ErrorJson(const std::string& message) {
    return {{"error", message}};
}

// Shared by both ways a duplicate is found: equal bytes before verification, and the same play (or
// bytes stored meanwhile) at the insert.
json AlreadyRankedJson(int64_t id) {
    return {{"error", "this play is already on the board"}, {"id", id}};
}

// Strict about the type: a missing key, 12.0 or "12" gives false and leaves out as it was.
bool ReadInt(const json& report, const char* key, int64_t& out) {
    auto i = report.find(key);
    if (i == report.end() || !i->is_number_integer()) return false;
    out = i->get<int64_t>();
    return true;
}

// The verifier's numbers and identity for a run it reproduced; false when its report lacks
// one.
bool ReadVerified(const json& report, VerifiedRun& run) {
    int64_t combo, frameAverage, eaten, passes, endReason, paramCode, version;
    const std::optional<std::string> play = ReportedPlayId(report);
    // Mind the names: the report's finalScore becomes run.score, and its score becomes
    // run.roundScore. These two are read straight into the run, so after a false the run may be
    // half filled and must not be used.
    if (!ReadInt(report, "finalScore", run.score) || !ReadInt(report, "score", run.roundScore) ||
        !ReadInt(report, "maxCombo", combo) || !ReadInt(report, "maxFrameAverage", frameAverage) ||
        !ReadInt(report, "eaten", eaten) || !ReadInt(report, "passes", passes) ||
        !ReadInt(report, "endReason", endReason) || !ReadInt(report, "paramCode", paramCode) ||
        !ReadInt(report, "simulationVersion", version) || !play)
        return false;
    run.simulationVersion = (int)version;
    run.playId = *play;
    run.maxCombo = (int)combo;
    run.maxFrameAverage = (int)frameAverage;
    run.eaten = (int)eaten;
    run.passes = (int)passes;
    run.endReason = (int)endReason;
    run.paramCode = (int)paramCode;
    return true;
}

} // namespace

std::string TooLongMessage() {
    return "a replay is at most " + std::to_string(MaxReplayBody) + " bytes";
}

void Board::Submit(const httplib::Request& req, httplib::Response& res,
                   const httplib::ContentReader& reader) {
    const Answer answer = SubmitSteps(req, reader);
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    SendJson(res, answer.status, answer.body);
}

Board::Answer Board::SubmitSteps(const httplib::Request& req,
                                 const httplib::ContentReader& reader) {
    if (Refusal r = RefuseSender(req.remote_addr)) return *r;
    if (Refusal r = RefuseForm(req)) return *r;
    std::string replay;
    if (Refusal r = ReadBody(reader, replay)) return *r;
    // The very same bytes need no verification to be known.
    const std::string sha = Sha256(replay);
    // This catches only identical files. Another file of the same play goes on to the verifier and
    // is caught by Insert through its play id.
    if (std::optional<int64_t> id = store_.FindBySha(sha))
        return Answer{409, AlreadyRankedJson(*id)};
    VerifierOutcome outcome;
    if (Refusal r = Verify(replay, outcome)) return *r;
    VerifiedRun run;
    if (Refusal r = ReadVerdict(outcome.report, run)) return *r;
    return StoreRun(run, replay, sha, req.remote_addr);
}

Board::Refusal Board::RefuseSender(const std::string& address) {
    // A limit of zero or less turns the check off, and Allow is then not even asked.
    if (options_.submissionsPerMinute <= 0 || submissions_.Allow(address)) return std::nullopt;
    return Answer{429,
                  ErrorJson("more than " + std::to_string(options_.submissionsPerMinute) +
                            " submissions in a minute from this address"),
                  {{"Retry-After", "60"}}};
}

Board::Refusal Board::RefuseForm(const httplib::Request& req) {
    const std::string type = req.get_header_value("Content-Type");
    // rfind at position 0 is a prefix test, so a type followed by "; charset=UTF-8" is refused
    // too. A request without a Content-Type passes.
    if (!req.is_multipart_form_data() && type.rfind("application/x-www-form-urlencoded", 0) != 0)
        return std::nullopt;
    // Its body is left unread: the connection goes with the answer.
    return Answer{400,
                  ErrorJson("send the replay file's bytes as the body "
                            "(application/octet-stream), not a form upload"),
                  {{"Connection", "close"}}};
}

Board::Refusal Board::ReadBody(const httplib::ContentReader& reader, std::string& body) {
    bool tooLong = false;
    const bool read = reader([&](const char* data, size_t size) {
        // Tested before the append, so body never grows past MaxReplayBody; a replay of exactly
        // that size is accepted. Returning false stops the reader.
        tooLong = body.size() + size > MaxReplayBody;
        if (!tooLong) body.append(data, size);
        return !tooLong;
    });
    // Must come before the test of read: stopping the reader early makes read false as well, and
    // the client would get 400 instead of 413. The rest of the body is unread, so the connection
    // closes.
    if (tooLong) return Answer{413, ErrorJson(TooLongMessage()), {{"Connection", "close"}}};
    if (!read) return Answer{400, ErrorJson("the body could not be read")};
    if (body.empty())
        return Answer{400, ErrorJson("the body is empty: send the replay file's bytes")};
    return std::nullopt;
}

Board::Refusal Board::Verify(const std::string& replay, VerifierOutcome& outcome) {
    {
        // The pass lives only in this block, so the worker's place is free again as soon as the
        // verifier ends. The constructor may wait here for its turn.
        VerifyGate::Pass pass(gate_);
        if (!pass)
            return Answer{503,
                          ErrorJson("too many replays waiting for verification"),
                          {{"Retry-After", "5"}}};
        outcome = RunVerifier(options_.verifier, replay, options_.limits);
    }
    switch (outcome.kind) {
    case VerifierOutcome::Reproduced:
        return std::nullopt;
    case VerifierOutcome::Differs:
        return Answer{422,
                      {{"error", "the replay does not reproduce its round"},
                       {"firstBadPass", outcome.report.value("firstBadPass", json())}}};
    case VerifierOutcome::Unreadable:
        return Answer{400, ErrorJson("not a readable replay: " +
                                     outcome.report.value("error", std::string("?")))};
    case VerifierOutcome::TimedOut:
        fprintf(stderr, "zentaris-board: %s\n", outcome.detail.c_str());
        return Answer{503, ErrorJson(outcome.detail), {{"Retry-After", "30"}}};
    case VerifierOutcome::Failed:
        // Leaves the switch for the 500 below. With no default case, a compiler can warn when a
        // new kind is not handled.
        break;
    }
    fprintf(stderr, "zentaris-board: %s\n", outcome.detail.c_str());
    return Answer{500, ErrorJson("the replay could not be verified: " + outcome.detail)};
}

Board::Refusal Board::ReadVerdict(const json& report, VerifiedRun& run) {
    // Ranked runs are score attack only: story rounds have rules of their own.
    int64_t storyStep = 0;
    // A report without the field is the server's trouble (500); a story replay is the client's
    // (400).
    if (!ReadInt(report, "storyStep", storyStep))
        return Answer{500, ErrorJson("the verifier's report lacks the story step")};
    if (storyStep != 0)
        return Answer{400, ErrorJson("a story match's replay: only score-attack runs are ranked")};
    // value() needs an object, which RunVerifier ensures before it says Reproduced. A missing name
    // becomes null and fails the string test.
    const json name = report.value("name", json());
    if (!name.is_string() || !IsRankingName(name.get<std::string>()))
        return Answer{400, ErrorJson("the replay carries no ranking name")};
    run.name = name.get<std::string>();
    if (!ReadVerified(report, run))
        return Answer{500, ErrorJson("the verifier's report lacks a number")};
    return std::nullopt;
}

Board::Answer Board::StoreRun(const VerifiedRun& run, const std::string& replay,
                              const std::string& sha, const std::string& address) {
    RunRow stored;
    // Two requests with the same bytes can both pass FindBySha before either is stored; the
    // insert's answer decides between them.
    if (store_.Insert(run, replay, sha, address, stored) == InsertOutcome::Duplicate)
        return Answer{409, AlreadyRankedJson(stored.id)};
    // Only after the insert succeeded, so that the next reader of the list fetches it with this
    // run in it.
    top_.Forget();
    // The store holds tens of points, so a stored 12345 is answered as 123450.
    return Answer{201,
                  {{"id", stored.id},
                   {"rank", stored.rank},
                   {"score", stored.score * 10},
                   {"name", stored.name}},
                  {{"Location", "/api/runs/" + std::to_string(stored.id)}}};
}
