// SPDX-License-Identifier: MIT
// Where a request in a connection's bytes ends, read before any of it is handled: its head
// ends at the first empty line, and its body is Content-Length bytes long when that is one
// plain number no larger than the reception waits for. Anything else (chunked, Expect:
// 100-continue, a length given twice, not a number, too large) is unframed: it goes to a
// worker as soon as its head is in, and the connection closes after the answer.
#pragma once

#include <cstddef>
#include <string>

struct RequestFrame {
    bool framed = false;
    size_t bodyLength = 0; // when framed
};

// The end of the head (after its empty line) in `bytes`, searching from `from`; 0 if not
// there yet.
size_t HeadEnd(const std::string& bytes, size_t from);

// The frame of the request whose head is bytes [0, headEnd).
RequestFrame FrameRequest(const std::string& bytes, size_t headEnd, size_t bodyLimit);
