// SPDX-License-Identifier: MIT
#include "online/submitter.h"

#include "online/outbox.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

namespace {

constexpr int ConnectSeconds = 3, ReadSeconds = 10;
constexpr int BreakOffMillis = 1000; // after a request is broken off, for the thread to end

// Shared by the game's thread and the sender, held by both, so a sender left running at exit
// never touches freed memory. `board` and `folder` are set before the thread starts; every
// other field is under `lock`.
struct Sender {
    BoardUrl board;
    std::string folder;
    std::mutex lock;
    std::condition_variable changed;
    unsigned wakes = 0;
    bool stopping = false, breakingOff = false, finished = false;
    httplib::Client* client = nullptr; // the one of the sweep in progress
};

// A program that ends without StopSender must not abort over a thread still joinable.
struct SenderThread {
    std::thread thread;
    ~SenderThread() {
        if (thread.joinable()) thread.detach();
    }
};

std::shared_ptr<Sender> sender; // the game's thread only
SenderThread senderThread;

std::string WhyNoAnswer(httplib::Error error, const std::string& origin) {
    switch (error) {
    case httplib::Error::Connection:
    case httplib::Error::ConnectionTimeout:
        return "cannot reach " + origin;
    case httplib::Error::SSLServerVerification:
        return origin + "'s certificate is not trusted";
    default:
        return "no answer from " + origin + " (" + httplib::to_string(error) + ")";
    }
}

// The board's JSON answer, or an empty object when it sent something else.
nlohmann::json Answer(const std::string& body) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

std::string Field(const nlohmann::json& j, const char* key) {
    if (!j.contains(key)) return "?";
    const nlohmann::json& v = j[key];
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// The one line an outcome gets on stderr.
void Report(BoardOutcome outcome, const std::string& name, const httplib::Result& result,
            const std::string& origin, bool brokenOff) {
    const nlohmann::json j = result ? Answer(result->body) : nlohmann::json::object();
    BoardAnswer answer;
    answer.status = result ? result->status : 0;
    answer.id = Field(j, "id");
    answer.rank = Field(j, "rank");
    if (j.contains("error")) answer.error = Field(j, "error");
    if (!result)
        answer.noAnswer = brokenOff ? "the game closed before the board answered"
                                    : WhyNoAnswer(result.error(), origin);
    fprintf(stderr, "zentaris: board: %s\n", DescribeOutcome(outcome, name, answer).c_str());
}

// One pass over the outbox, oldest first.
void Sweep(Sender& s) {
    const std::vector<std::string> names = ListOutbox(s.folder);
    if (names.empty()) return;
    httplib::Client client(s.board.origin);
    client.set_connection_timeout(ConnectSeconds);
    client.set_read_timeout(ReadSeconds);
    client.set_write_timeout(ReadSeconds);
    {
        std::lock_guard<std::mutex> hold(s.lock);
        s.client = &client;
    }
    for (const std::string& name : names) {
        {
            std::lock_guard<std::mutex> hold(s.lock);
            if (s.breakingOff) break;
        }
        std::vector<uint8_t> bytes;
        std::string reason;
        if (!ReadOutboxFile(s.folder, name, bytes, reason)) {
            fprintf(stderr, "zentaris: board: skipped %s/%s: %s\n", s.folder.c_str(), name.c_str(),
                    reason.c_str());
            continue;
        }
        httplib::Result result = client.Post((s.board.prefix + "/api/runs").c_str(),
                                             reinterpret_cast<const char*>(bytes.data()),
                                             bytes.size(), "application/octet-stream");
        const BoardOutcome outcome = OutcomeOfStatus(result ? result->status : 0);
        bool brokenOff;
        {
            std::lock_guard<std::mutex> hold(s.lock);
            brokenOff = s.breakingOff;
        }
        Report(outcome, name, result, s.board.origin, brokenOff);
        if (RemovesRun(outcome)) RemoveOutboxFile(s.folder, name);
        if (EndsSweep(outcome)) break;
    }
    std::lock_guard<std::mutex> hold(s.lock);
    s.client = nullptr;
}

void RunSender(std::shared_ptr<Sender> s) {
    // A board that hangs up while a TLS write is under way must not end the game: the write
    // fails with EPIPE instead, for this thread only.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    for (;;) {
        unsigned asked;
        {
            std::lock_guard<std::mutex> hold(s->lock);
            asked = s->wakes;
        }
        Sweep(*s);
        std::unique_lock<std::mutex> hold(s->lock);
        s->changed.wait(hold, [&] { return s->wakes != asked || s->stopping; });
        if (s->wakes == asked) break; // stopping, and nothing queued since the sweep began
    }
    std::lock_guard<std::mutex> hold(s->lock);
    s->finished = true;
    s->changed.notify_all();
}

} // namespace

void StartSender(const BoardUrl& board, const std::string& folder) {
    if (sender) return;
    sender = std::make_shared<Sender>();
    sender->board = board;
    sender->folder = folder;
    senderThread.thread = std::thread(RunSender, sender);
}

void WakeSender() {
    if (!sender) return;
    std::lock_guard<std::mutex> hold(sender->lock);
    sender->wakes += 1;
    sender->changed.notify_all();
}

void StopSender(int waitMillis) {
    if (!sender) return;
    bool finished;
    {
        std::unique_lock<std::mutex> hold(sender->lock);
        sender->stopping = true;
        sender->changed.notify_all();
        Sender& s = *sender;
        finished = s.changed.wait_for(hold, std::chrono::milliseconds(waitMillis),
                                      [&] { return s.finished; });
        if (!finished) {
            s.breakingOff = true;
            if (s.client) s.client->stop();
            finished = s.changed.wait_for(hold, std::chrono::milliseconds(BreakOffMillis),
                                          [&] { return s.finished; });
        }
    }
    // A connection still being made ends at its own timeout, after the game has gone.
    if (finished)
        senderThread.thread.join();
    else
        senderThread.thread.detach();
    sender.reset();
}
