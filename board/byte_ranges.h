// SPDX-License-Identifier: MIT
// Range requests, for every answer the board sends: the Range header is resolved against the
// whole answer the handler made, once it is made, so no answer can carry a byte its file
// does not hold. One part at most: ranges that overlap or touch are merged first; several
// parts that stay apart, or more than MaxRanges asked for, get the whole answer instead (as
// a server may), which is never larger than the file.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <string>

constexpr int MaxRanges = 8;

struct RangeAnswer {
    enum Kind {
        Whole,         // the header is ignored: the whole answer, 200
        Part,          // one part, 206
        Unsatisfiable, // no range asked for lies in the answer, 416
    } kind = Whole;
    size_t first = 0, length = 0; // the part
};

// What a Range header asks of an answer of `size` bytes.
RangeAnswer ResolveRange(const std::string& header, size_t size);

// Makes a GET's 200 answer (a body or a content provider of known length) what its Range
// header asks for, and makes a 416 of the library's own (a Range header it cannot read,
// refused before any handler) a whole error message again: the library cuts even that by the
// header. The server calls it for every answer, after the handler.
void AnswerRange(const httplib::Request& req, httplib::Response& res);
