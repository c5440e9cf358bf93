// SPDX-License-Identifier: MIT
#include "request_framing.h"

#include <cctype>

namespace {

// Trims the range [a, b) of spaces and tabs. A range of blanks alone gives an empty string.
std::string Trimmed(const std::string& s, size_t a, size_t b) {
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// `wanted` must be in lower case, as only the name's letters are folded. The last check rejects a
// name that merely begins with it.
bool NameIs(const std::string& name, const char* wanted) {
    size_t i = 0;
    for (; wanted[i]; ++i)
        if (i >= name.size() || std::tolower((unsigned char)name[i]) != wanted[i]) return false;
    return i == name.size();
}

} // namespace

size_t HeadEnd(const std::string& bytes, size_t from) {
    // Backs up three bytes because the four-byte end may be split between two reads, such as
    // "\r\n\r" and then "\n".
    const size_t at = bytes.find("\r\n\r\n", from < 3 ? 0 : from - 3);
    return at == std::string::npos ? 0 : at + 4;
}

RequestFrame FrameRequest(const std::string& bytes, size_t headEnd, size_t bodyLimit) {
    RequestFrame frame;
    int lengths = 0;
    bool plainLength = true, otherFraming = false;
    size_t length = 0;
    size_t line = bytes.find("\r\n"); // past the request line
    while (line != std::string::npos && line + 2 < headEnd) {
        const size_t start = line + 2, end = bytes.find("\r\n", start);
        line = end;
        const size_t colon = bytes.find(':', start);
        // A colon past `end` belongs to a later line or the body. This also passes over the empty
        // line that ends the head.
        if (colon == std::string::npos || colon > end) continue;
        const std::string name = Trimmed(bytes, start, colon);
        if (NameIs(name, "content-length")) {
            ++lengths;
            const std::string value = Trimmed(bytes, colon + 1, end);
            // Eighteen digits always fit in 64 bits, so stoull below cannot overflow or throw.
            // Once false, plainLength stays false for the rest of the head.
            plainLength = plainLength && !value.empty() && value.size() <= 18;
            for (char c : value) plainLength = plainLength && std::isdigit((unsigned char)c);
            if (plainLength) length = std::stoull(value);
        } else if (NameIs(name, "transfer-encoding") || NameIs(name, "expect")) {
            otherFraming = true;
        }
    }
    // A request without Content-Length is framed with an empty body, since plainLength starts true
    // and length zero.
    frame.framed = !otherFraming && lengths <= 1 && plainLength && length <= bodyLimit;
    frame.bodyLength = frame.framed ? length : 0;
    return frame;
}
