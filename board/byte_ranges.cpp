// SPDX-License-Identifier: MIT
#include "byte_ranges.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

namespace {

// Cuts a finished answer down to the bytes its Range header asks for. ParseSpecs reads the header
// without knowing the answer's size, ResolveRange fits the result to that size and merges it into
// one part, and AnswerRange rewrites status, headers and content to match. It has to run once the
// handler has set the status, ETag and content, since it reads all three.
constexpr size_t Unbounded = std::numeric_limits<size_t>::max();

// "5-9" is {false, 5, 9}, "5-" is {false, 5, Unbounded} and "-5" is {true, 0, 5}, where last is a
// count rather than a position.
struct Spec {
    bool suffix;        // the last `last` bytes
    size_t first, last; // inclusive; last Unbounded: to the end
};

bool Space(char c) {
    return c == ' ' || c == '\t';
}

// Digits at `at`, as a number that stops growing at Unbounded.
bool ReadNumber(const std::string& s, size_t& at, size_t& out) {
    const size_t start = at;
    out = 0;
    for (; at < s.size() && std::isdigit((unsigned char)s[at]); ++at) {
        const size_t digit = (size_t)(s[at] - '0');
        // Tested before multiplying, so a very long number sticks at Unbounded instead of wrapping
        // round to a small offset. Later code cuts Unbounded to the answer's size.
        out = out > (Unbounded - digit) / 10 ? Unbounded : out * 10 + digit;
    }
    return at > start;
}

// "bytes=" and its comma-separated ranges; false for anything else.
bool ParseSpecs(const std::string& header, std::vector<Spec>& specs) {
    size_t at = 0;
    while (at < header.size() && Space(header[at])) ++at;
    static const std::string unit = "bytes=";
    // Also keeps the comparison below inside the header.
    if (header.size() - at < unit.size()) return false;
    for (size_t i = 0; i < unit.size(); ++i)
        if (std::tolower((unsigned char)header[at + i]) != unit[i]) return false;
    at += unit.size();
    for (;;) {
        while (at < header.size() && Space(header[at])) ++at;
        Spec spec{false, 0, Unbounded};
        size_t n = 0;
        const bool first = ReadNumber(header, at, n);
        if (first) spec.first = n;
        spec.suffix = !first;
        // The dash must follow the digits directly. This also refuses a trailing comma, as "0-1,"
        // comes back here with nothing left to read.
        if (at >= header.size() || header[at] != '-') return false;
        ++at;
        const bool last = ReadNumber(header, at, n);
        if (last) spec.last = n;
        if (!first && !last) return false;
        // A backward range such as "9-5" voids the whole header, not just itself.
        if (first && last && spec.last < spec.first) return false;
        specs.push_back(spec);
        // Stops at the ninth range, so a long header costs no more work; ResolveRange sees the
        // count and gives the whole answer.
        if (specs.size() > (size_t)MaxRanges) return true; // enough to refuse them all
        while (at < header.size() && Space(header[at])) ++at;
        if (at == header.size()) return true;
        if (header[at] != ',') return false;
        ++at;
    }
}

void SetHeader(httplib::Response& res, const char* name, const std::string& value) {
    // set_header adds a second entry rather than replacing the first, hence the erase.
    res.headers.erase(name);
    res.set_header(name, value);
}

} // namespace

RangeAnswer ResolveRange(const std::string& header, size_t size) {
    RangeAnswer answer;
    std::vector<Spec> specs;
    if (!ParseSpecs(header, specs) || specs.size() > (size_t)MaxRanges) return answer;
    std::vector<std::pair<size_t, size_t>> parts; // [first, end)
    for (const Spec& s : specs) {
        if (s.suffix) {
            // "-0" asks for no bytes, and an empty answer has none to give. Skipped ranges do not
            // spoil the others.
            if (s.last == 0 || size == 0) continue;
            parts.push_back({size - std::min(s.last, size), size});
        } else if (s.first < size) {
            // For 100 bytes, "0-9" becomes [0, 10) and "90-200" becomes [90, 100). The 1 is added
            // only when last is below size, so it cannot overflow.
            parts.push_back({s.first, s.last == Unbounded || s.last >= size ? size : s.last + 1});
        }
    }
    if (parts.empty()) {
        answer.kind = RangeAnswer::Unsatisfiable;
        return answer;
    }
    // Sorted by start, the parts can be merged in one pass.
    std::sort(parts.begin(), parts.end());
    size_t first = parts[0].first, end = parts[0].second;
    for (const auto& [a, b] : parts) {
        // Equality counts as touching: "0-9,10-19" gives [0, 10) and [10, 20), merged to 20 bytes,
        // while "0-9,11-19" leaves a gap.
        if (a > end) return answer; // two parts apart: the whole answer
        end = std::max(end, b);
    }
    answer.kind = RangeAnswer::Part;
    answer.first = first;
    answer.length = end - first;
    return answer;
}

void AnswerRange(const httplib::Request& req, httplib::Response& res) {
    if (res.status == 416) {
        res.content_provider_ = nullptr;
        res.content_length_ = 0;
        res.headers.erase("Content-Range");
        // The new body is plain JSON, so an encoding set for the old content would make it
        // unreadable.
        res.headers.erase("Content-Encoding");
        res.set_content("{\"error\":\"a Range header the board cannot read\"}\n",
                        "application/json");
        SetHeader(res, "Content-Length", std::to_string(res.body.size()));
        return;
    }
    if (res.status != 200 || (req.method != "GET" && req.method != "HEAD") ||
        !req.has_header("Range"))
        return;
    // A provider of unknown length has content_length_ 0 and is not counted; with an empty body as
    // well, size is 0 and the answer is left whole.
    const bool provided = res.content_provider_ && res.content_length_ > 0;
    const size_t size = provided ? res.content_length_ : res.body.size();
    if (size == 0) return;
    // A range of another version of the answer than the client holds is no use to it.
    if (req.has_header("If-Range") &&
        req.get_header_value("If-Range") != res.get_header_value("ETag"))
        return;
    const RangeAnswer r = ResolveRange(req.get_header_value("Range"), size);
    if (r.kind == RangeAnswer::Whole) return;
    if (r.kind == RangeAnswer::Unsatisfiable) {
        res.status = 416;
        res.content_provider_ = nullptr;
        res.content_length_ = 0;
        res.headers.erase("Content-Encoding");
        SetHeader(res, "Content-Range", "bytes */" + std::to_string(size));
        res.set_content("{\"error\":\"the range asked for lies outside the " +
                            std::to_string(size) + " bytes\"}\n",
                        "application/json");
        SetHeader(res, "Content-Length", std::to_string(res.body.size()));
        return;
    }
    res.status = 206;
    // The header's end is inclusive: first 90 and length 10 of 100 bytes give "bytes 90-99/100". A
    // part holds at least one byte, so the subtraction cannot go below first.
    SetHeader(res, "Content-Range",
              "bytes " + std::to_string(r.first) + "-" + std::to_string(r.first + r.length - 1) +
                  "/" + std::to_string(size));
    SetHeader(res, "Content-Length", std::to_string(r.length));
    if (provided) {
        // The provider is moved into the wrapper, which outlives this call. The library now counts
        // from 0 to the part's length, and the wrapper shifts each offset: with first 90, offset 0
        // reads byte 90.
        httplib::ContentProvider whole = std::move(res.content_provider_);
        const size_t first = r.first;
        res.content_provider_ = [whole, first](size_t offset, size_t length,
                                               httplib::DataSink& sink) {
            return whole(first + offset, length, sink);
        };
        res.content_length_ = r.length;
    } else {
        res.body = res.body.substr(r.first, r.length);
    }
}
