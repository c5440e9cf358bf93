// SPDX-License-Identifier: MIT
#include "base/language.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// One global, gLanguage, decides which text Say returns and how numbers are written. ShowPoints
// and ShowAmount first scale their value for that language, then pass it to ShowNumber, which
// alone turns it into digits. Results come back by value, so the caller supplies no buffer.
Language gLanguage = LanguageJapanese;

const char* Say(const Words& words) {
    return gLanguage == LanguageEnglish ? words.en : words.ja;
}

const char* LanguageCode(Language language) {
    return language == LanguageEnglish ? "en" : "ja";
}

bool ParseLanguage(const char* code, Language& out) {
    // A null or unknown code gives false and leaves `out` untouched.
    for (Language l : {LanguageJapanese, LanguageEnglish})
        if (code && std::strcmp(code, LanguageCode(l)) == 0) return out = l, true;
    return false;
}

Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value)
            return std::strncmp(value, "ja", 2) == 0 ? LanguageJapanese : LanguageEnglish;
    return LanguageEnglish;
}

NumberText ShowPoints(uint32_t stored) {
    return ShowNumber(gLanguage == LanguageEnglish ? (int64_t)stored * 10 : (int64_t)stored);
}

NumberText ShowAmount(uint64_t points, uint64_t japaneseUnit) {
    // The division drops the remainder: 25,000 points in a unit of 10,000 show as 2.
    return ShowNumber((int64_t)(gLanguage == LanguageEnglish ? points : points / japaneseUnit));
}

NumberText ShowNumber(int64_t n) {
    NumberText out;
    char digits[24];
    int count = std::snprintf(digits, sizeof digits, "%lld", (long long)n);
    if (gLanguage != LanguageEnglish) {
        std::memcpy(out.text, digits, (size_t)count + 1);
        return out;
    }
    char* p = out.text;
    int first = digits[0] == '-' ? 1 : 0;
    if (first) *p++ = '-';
    for (int i = first; i < count; ++i) {
        // A comma goes in where the digits left are a multiple of three: 12345 gets one before
        // index 2, giving 12,345. Skipping the first digit keeps -123 from becoming -,123.
        if (i > first && (count - i) % 3 == 0) *p++ = ',';
        *p++ = digits[i];
    }
    *p = '\0';
    return out;
}
