// SPDX-License-Identifier: MIT
// The language the player reads: every screen draws its words from rows that hold a text in
// both, and picks the one of gLanguage. Nothing but words depends on it.
#pragma once

#include <cstdint>

enum Language { LanguageJapanese = 0, LanguageEnglish = 1 };

extern Language gLanguage;

// One text the player reads, in both languages.
struct Words {
    const char* ja;
    const char* en;
};

// The text of the current language.
const char* Say(const Words& words);

const char* LanguageCode(Language language); // "ja" or "en", as settings.ini and --language
bool ParseLanguage(const char* code, Language& out);
// The language a fresh copy starts in: LC_ALL, else LC_MESSAGES, else LANG (unset or empty
// ones skipped); one starting with "ja" gives Japanese, any other, or none, English.
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// A number as the language writes it: plain digits in Japanese, comma groups in English
// ("12,345,678,900"). Scores are shown at ten times their stored value, so 64 bits.
struct NumberText {
    char text[32];
};
NumberText ShowNumber(int64_t n);
// A stored score (tens of points). A Japanese text appends the shown "0" itself, after the
// field ("SCORE%10s0"); an English one is given the points whole ("SCORE %s").
NumberText ShowPoints(uint32_t stored);
// An amount of shown points. A Japanese text counts it in the unit it names after the field
// (万 10,000, 千万 10,000,000, 億 100,000,000: "= %s万"); an English one is given it whole.
NumberText ShowAmount(uint64_t points, uint64_t japaneseUnit);
