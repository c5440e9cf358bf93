// SPDX-License-Identifier: MIT
#include "repeated_errors.h"

namespace {

// Library messages run over several lines; the log keeps one line per entry.
std::string OneLine(const std::string& text) {
    // A run of blanks becomes one space, leading ones are dropped and the last is trimmed: "a\n\n
    // b \n" gives "a b".
    std::string s;
    for (char c : text) {
        const bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (!space)
            s += c;
        else if (!s.empty() && s.back() != ' ')
            s += ' ';
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

} // namespace

void RepeatedErrors::Note(const std::string& message, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // While any are held back, a new message must join them, or their count would be lost from the
    // order of the log.
    if (held_ == 0 && (!written_ || now - writtenAt_ >= interval_)) {
        fprintf(out_, "zentaris-board: %s\n", OneLine(message).c_str());
        fflush(out_);
        written_ = true;
        writtenAt_ = now;
        return;
    }
    ++held_;
    last_ = message;
    // With a 60 s interval and a line at 0 s, messages at 10, 30 and 70 s give "3 more like it in
    // 70 s" on the third.
    if (now - writtenAt_ >= interval_) WriteHeld(now);
}

void RepeatedErrors::Flush(Clock::time_point now, bool all) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (held_ > 0 && (all || now - writtenAt_ >= interval_)) WriteHeld(now);
}

// The caller must hold mutex_. It is not recursive, so locking it here would deadlock.
void RepeatedErrors::WriteHeld(Clock::time_point now) {
    const long seconds =
        (long)std::chrono::duration_cast<std::chrono::seconds>(now - writtenAt_).count();
    fprintf(out_, "zentaris-board: %ld more like it in %ld s, the last: %s\n", held_, seconds,
            OneLine(last_).c_str());
    fflush(out_);
    writtenAt_ = now;
    held_ = 0;
}
