// SPDX-License-Identifier: MIT
// The sender in the page: the page posts the outbox's runs with fetch (web/play.js), since a
// page has no threads or sockets, but the module decides what is sent and what each answer
// means, with the window's outbox and its table of outcomes. A sweep goes through the files
// queued at its start, oldest first; the page starts one at the start of a visit and
// whenever a run is queued.
#include "online/board_outcome.h"
#include "online/outbox.h"
#include "online/submitter.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define ZT_EXPORT(name) extern "C" __attribute__((export_name(#name)))

extern "C" __attribute__((import_module("zentaris"), import_name("board_wake"))) void
zt_board_wake();

namespace {

BoardUrl board;
std::string folder;
bool started = false;
std::string postUrl;

std::vector<std::string> sweep; // the files of the sweep in progress
std::vector<uint8_t> runBytes;  // the one being sent
char answerText[4096];          // the page's account of an answer: id, rank, error, why none
std::string line;               // what became of the last run

// The fields of answerText, one a line: "id\nrank\nerror\nwhy".
BoardAnswer ReadAnswer(int status) {
    BoardAnswer a;
    a.status = status;
    std::string fields[4];
    int at = 0;
    for (const char* p = answerText; *p && at < 4; ++p) {
        if (*p == '\n')
            ++at;
        else
            fields[at] += *p;
    }
    if (!fields[0].empty()) a.id = fields[0];
    if (!fields[1].empty()) a.rank = fields[1];
    a.error = fields[2];
    a.noAnswer = fields[3];
    return a;
}

} // namespace

void StartSender(const BoardUrl& url, const std::string& outbox) {
    board = url;
    folder = outbox;
    postUrl = board.origin + board.prefix + "/api/runs";
    started = true;
    zt_board_wake();
}

void WakeSender() {
    if (started) zt_board_wake();
}

// The page lives on after the game ends only to close: what is not sent goes at the next visit.
void StopSender(int) {
    started = false;
}

// Where the runs go ("" without a board).
ZT_EXPORT(zt_board_url) const char* BoardPostUrl() {
    return started ? postUrl.c_str() : "";
}

// Begins a sweep: the number of files queued.
ZT_EXPORT(zt_sweep_begin) int SweepBegin() {
    sweep = started ? ListOutbox(folder) : std::vector<std::string>();
    return (int)sweep.size();
}

ZT_EXPORT(zt_sweep_name) const char* SweepName(int i) {
    return i >= 0 && i < (int)sweep.size() ? sweep[i].c_str() : "";
}

// Reads file i of the sweep: its size (its bytes at zt_sweep_bytes), or -1 when it is skipped
// (one line on stderr says why).
ZT_EXPORT(zt_sweep_read) int SweepRead(int i) {
    if (i < 0 || i >= (int)sweep.size()) return -1;
    std::string reason;
    if (!ReadOutboxFile(folder, sweep[i], runBytes, reason)) {
        fprintf(stderr, "zentaris: board: skipped %s/%s: %s\n", folder.c_str(), sweep[i].c_str(),
                reason.c_str());
        return -1;
    }
    return (int)runBytes.size();
}

ZT_EXPORT(zt_sweep_bytes) const uint8_t* SweepBytes() {
    return runBytes.data();
}

ZT_EXPORT(zt_answer_buffer) char* AnswerBuffer() {
    return answerText;
}
ZT_EXPORT(zt_answer_buffer_size) int AnswerBufferSize() {
    return (int)sizeof answerText;
}

// The board answered `status` (0: no answer) for file i, the rest of the answer in
// zt_answer_buffer: removes the file when the board has decided on it, writes the line (at
// zt_sweep_line), and returns the outcome, plus 256 when the sweep should end here.
ZT_EXPORT(zt_sweep_answer) int SweepAnswer(int i, int status) {
    if (i < 0 || i >= (int)sweep.size()) return -1;
    const BoardOutcome outcome = OutcomeOfStatus(status);
    line = DescribeOutcome(outcome, sweep[i], ReadAnswer(status));
    fprintf(stderr, "zentaris: board: %s\n", line.c_str());
    if (RemovesRun(outcome)) RemoveOutboxFile(folder, sweep[i]);
    return (int)outcome | (EndsSweep(outcome) ? 256 : 0);
}

ZT_EXPORT(zt_sweep_line) const char* SweepLine() {
    return line.c_str();
}
