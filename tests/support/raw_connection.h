// SPDX-License-Identifier: MIT
// An HTTP connection to the board written to by hand, from any loopback address: the
// request goes out as given (a body may be left unsent, a head sent a line at a time), and
// the answers are read as they come, byte for byte as the server sent them.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zt {

struct RawConnection {
    int fd = -1;
    std::string in;
    bool reset = false, closed = false;

    // To 127.0.0.1:port from `from` (an address of 127.0.0.0/8; "" lets the kernel pick).
    explicit RawConnection(int port, const std::string& from = "");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;

    bool Send(const std::string& bytes);
    // Reads what has arrived; false once nothing more will.
    bool Read();
    // Whether the first answer in `in` is whole (by its Content-Length, or the close).
    bool Whole() const;
    int Status() const; // of the first answer; 0 for none
    std::string Head() const;
    std::string Header(const std::string& name) const; // of the first answer's head
    std::string Body() const;                          // of the first answer
    // Takes the first answer off `in`, for the next on the same connection.
    void Next();
};

// Waits for every connection's answer, at most `limit` in all.
void AwaitAnswers(std::vector<std::unique_ptr<RawConnection>>& all,
                  std::chrono::milliseconds limit);
// One connection's answer, at most `limit`.
void AwaitAnswer(RawConnection& c, std::chrono::milliseconds limit);
// Everything until the server closes the connection, at most `limit`.
void AwaitClose(RawConnection& c, std::chrono::milliseconds limit);

} // namespace zt
