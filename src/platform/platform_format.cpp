// SPDX-License-Identifier: MIT
// printf for the game's texts, shared by every backend: the text capture and the null
// backend need the finished string as much as the drawing does.
#include "platform/platform_internal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace plat {
namespace {

void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

} // namespace

// printf with the game's name letters: a %c of a code-page-932 single byte becomes its
// half-width Unicode character (0xA1..0xDF -> U+FF61..U+FF9F).
// The result lives in one buffer reused by every call, so drawing allocates nothing once
// the buffer has grown to the longest text.
const std::string& FormatText(const char* format, va_list* ap) {
    static std::string out;
    out.clear();
    char piece[512];
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        std::string spec(start, 1);
        int stars[2], nstars = 0;
        while (*p && strchr("-+ #0", *p)) spec += *p++;
        if (*p == '*') {
            stars[nstars++] = va_arg(*ap, int);
            spec += *p++;
        }
        while (*p >= '0' && *p <= '9') spec += *p++;
        if (*p == '.') {
            spec += *p++;
            if (*p == '*') {
                stars[nstars++] = va_arg(*ap, int);
                spec += *p++;
            }
            while (*p >= '0' && *p <= '9') spec += *p++;
        }
        std::string length;
        while (*p && strchr("hlLqjzt", *p)) length += *p++;
        char conv = *p ? *p++ : '\0';
        spec += length;
        spec += conv;
        auto emit = [&](auto value) {
            if (nstars == 2)
                snprintf(piece, sizeof piece, spec.c_str(), stars[0], stars[1], value);
            else if (nstars == 1)
                snprintf(piece, sizeof piece, spec.c_str(), stars[0], value);
            else
                snprintf(piece, sizeof piece, spec.c_str(), value);
            out += piece;
        };
        switch (conv) {
        case 'd':
        case 'i':
            if (length == "ll")
                emit(va_arg(*ap, long long));
            else if (length == "l" || length == "z" || length == "j" || length == "t")
                emit(va_arg(*ap, long));
            else
                emit(va_arg(*ap, int));
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (length == "ll")
                emit(va_arg(*ap, unsigned long long));
            else if (length == "l" || length == "z" || length == "j" || length == "t")
                emit(va_arg(*ap, unsigned long));
            else
                emit(va_arg(*ap, unsigned int));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            if (length == "L")
                emit(va_arg(*ap, long double));
            else
                emit(va_arg(*ap, double));
            break;
        case 's': {
            const char* s = va_arg(*ap, const char*);
            emit(s ? s : "(null)");
            break;
        }
        case 'p':
            emit(va_arg(*ap, void*));
            break;
        case 'c': {
            unsigned c = (unsigned)va_arg(*ap, int) & 0xFF;
            if (c >= 0xA1 && c <= 0xDF)
                AppendUtf8(out, 0xFF61 + (c - 0xA1));
            else if (c >= 0x20 && c < 0x7F)
                out += (char)c;
            else if (c != 0)
                AppendUtf8(out, 0xFFFD);
            break;
        }
        default:
            out.append(start, p);
            break;
        }
        if (out.size() > 4096) break;
    }
    // At most 1023 bytes, cut before a split character.
    if (out.size() > 1023) {
        size_t n = 1023;
        while (n > 0 && ((unsigned char)out[n] & 0xC0) == 0x80) --n;
        out.resize(n);
    }
    return out;
}

} // namespace plat
