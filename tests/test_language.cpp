// SPDX-License-Identifier: MIT
// The language setting: where a copy's language comes from (the locale, settings.ini,
// --language), how each language writes numbers and the wrapping of English by words. The
// panel's language row is tested with the panel, in test_pause.cpp.
#include "support/test_support.h"

#include "app/settings.h"
#include "base/language.h"
#include "base/words.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LanguageGuard {
    Language saved = gLanguage;
    ~LanguageGuard() { gLanguage = saved; }
};

TEST(Language, TheLocaleDecidesWhenNothingElseDoes) {
    struct Case {
        const char *all, *messages, *lang;
        Language want;
    } cases[] = {
        {nullptr, nullptr, nullptr, LanguageEnglish},
        {nullptr, nullptr, "ja_JP.UTF-8", LanguageJapanese},
        {nullptr, nullptr, "en_US.UTF-8", LanguageEnglish},
        {nullptr, nullptr, "C", LanguageEnglish},
        {nullptr, nullptr, "ja", LanguageJapanese},
        {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", LanguageEnglish}, // LC_MESSAGES over LANG
        {nullptr, "ja_JP.eucJP", "en_US.UTF-8", LanguageJapanese},
        {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", LanguageEnglish}, // LC_ALL over both
        {"ja_JP.UTF-8", "en_US.UTF-8", "C", LanguageJapanese},
        {"", "", "ja_JP.UTF-8", LanguageJapanese}, // empty ones are unset
        {"", "fr_FR.UTF-8", "ja_JP.UTF-8", LanguageEnglish},
        {nullptr, nullptr, "jv_ID", LanguageEnglish}, // Javanese is not Japanese
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.messages ? c.messages : "-") +
                     " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(LanguageFromLocale(c.all, c.messages, c.lang), c.want);
    }
    Language l = LanguageJapanese;
    EXPECT_TRUE(ParseLanguage("en", l));
    EXPECT_EQ(l, LanguageEnglish);
    for (const char* bad : {"EN", "english", "", "ja ", "jp"}) EXPECT_FALSE(ParseLanguage(bad, l));
    EXPECT_EQ(l, LanguageEnglish);
}

TEST(Language, NumbersAreWrittenEachLanguagesWay) {
    LanguageGuard guard;
    struct Case {
        int64_t n;
        const char *ja, *en;
    } numbers[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1000", "1,000"},
        {200000, "200000", "200,000"},
        {12345678900, "12345678900", "12,345,678,900"},
        {-1234, "-1234", "-1,234"},
    };
    for (const Case& c : numbers) {
        gLanguage = LanguageJapanese;
        EXPECT_STREQ(ShowNumber(c.n).text, c.ja);
        gLanguage = LanguageEnglish;
        EXPECT_STREQ(ShowNumber(c.n).text, c.en);
    }
    // A stored score: the Japanese text appends the shown 0 itself; the highest one needs 64
    // bits in English.
    gLanguage = LanguageJapanese;
    EXPECT_STREQ(ShowPoints(4294967295u).text, "4294967295");
    EXPECT_STREQ(ShowAmount(3 * 200000ull, 10000).text, "60");
    gLanguage = LanguageEnglish;
    EXPECT_STREQ(ShowPoints(4294967295u).text, "42,949,672,950");
    EXPECT_STREQ(ShowAmount(3 * 200000ull, 10000).text, "600,000");
    EXPECT_STREQ(ShowAmount(249 * 20000000ull, 10000000).text, "4,980,000,000");
}

// On the null backend every character of a text is half its size wide: a font of size 10
// measures 5 px a character, so the lines below are exact.
class Wrapping : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { zt::StartMedia(1, "", PlatformBackend::Null); }
    static void TearDownTestSuite() { EndMedia(); }
    std::vector<std::string> Wrap(const char* text, int room, int max = 8) {
        static const int font = CreateFontToHandle(10, 2);
        WrappedLine lines[8];
        std::vector<std::string> out;
        for (int i = 0, n = WrapWords(font, text, room, lines, max); i < n; ++i)
            out.emplace_back(lines[i].start, (size_t)lines[i].length);
        return out;
    }
    using V = std::vector<std::string>;
};

TEST_F(Wrapping, BreaksBetweenWordsInsideTheRoom) {
    EXPECT_EQ(Wrap("aa bb cc", 25), (V{"aa bb", "cc"})); // "aa bb" is 25 px: it fits
    EXPECT_EQ(Wrap("aa bb cc", 24), (V{"aa", "bb", "cc"}));
    EXPECT_EQ(Wrap("aa bb cc", 40), (V{"aa bb cc"}));
    EXPECT_EQ(Wrap("  aa   bb ", 25), (V{"  aa", "bb"})); // runs of blanks go at a break
    // A deliberate break always breaks; a word wider than the room stands alone.
    EXPECT_EQ(Wrap("aa\nbb cc", 100), (V{"aa", "bb cc"}));
    EXPECT_EQ(Wrap("a abcdefghij b", 20), (V{"a", "abcdefghij", "b"}));
    EXPECT_EQ(Wrap("", 20), V{});
    EXPECT_EQ(Wrap("aa bb cc dd", 10, 2), (V{"aa", "bb"})); // no more than asked for
}

// settings.ini's language, --language and the runner's own default.
TEST(LanguageSetting, IsReadFromTheFileAndWrittenOnlyOnceChosen) {
    Settings s;
    std::string problem;
    EXPECT_EQ(ParseSettings("language = en\n", s, problem), 0);
    EXPECT_EQ(s.language, LanguageEnglish);
    EXPECT_NE(SettingsText(s).find("\nlanguage = en\n"), std::string::npos);
    // An unknown value is skipped like any bad value and leaves what was there.
    EXPECT_EQ(ParseSettings("language = fr\nmusic_volume = 3\n", s, problem), 1);
    EXPECT_EQ(problem, "line 1: bad value for language");
    EXPECT_EQ(s.language, LanguageEnglish);
    EXPECT_EQ(SettingsText(Settings{}).find("language"), std::string::npos);
}

TEST(LanguageSetting, TheCommandLineWinsOverTheFileAndTheRunnerDefaultsToJapanese) {
    ZT_SKIP_WITHOUT_MEDIA();
    struct Case {
        const char* name;
        const char* file; // settings.ini's language line, or nullptr for none
        const char* option;
        const char* want;
        int stderrLines;
    } cases[] = {
        {"nothing: Japanese whatever the locale", nullptr, nullptr, "ja", 0},
        {"the file", "language = en\n", nullptr, "en", 0},
        {"the option over the file", "language = en\n", "ja", "ja", 0},
        {"the option over the file, the other way", "language = ja\n", "en", "en", 0},
        {"an unknown value is skipped", "language = de\n", nullptr, "ja", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zt::TempDir dir;
        zt::PrepareMedia(dir);
        if (c.file) zt::WriteFile(dir / "settings.ini", c.file);
        std::vector<std::string> args = {"--dir",   dir.path,        "--frames",
                                         "3",       "--dump",        "2:" + dir / "d.json",
                                         "--texts", "2:" + dir / "t"};
        if (c.option) args.insert(args.end(), {"--language", c.option});
        // The locale is the window's business: the runner ignores it.
        setenv("LANG", "en_US.UTF-8", 1);
        ASSERT_EQ(zt::RunHeadless(args, dir / "err"), 0);
        unsetenv("LANG");
        EXPECT_EQ(zt::ReadJson(dir / "d.json")["language"].text, c.want);
        const std::string texts = zt::ReadFile(dir / "t");
        const bool english = std::string(c.want) == "en";
        EXPECT_EQ(texts.find("Score Attack") != std::string::npos, english) << texts;
        EXPECT_EQ(texts.find("スコアアタック") != std::string::npos, !english) << texts;
        const std::string err = zt::ReadFile(dir / "err");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.stderrLines) << err;
        // The file is not rewritten by a start: only a change in the panel saves.
        if (c.file) {
            EXPECT_EQ(zt::ReadFile(dir / "settings.ini"), c.file);
        }
    }
    zt::TempDir dir;
    EXPECT_EQ(zt::RunHeadless({"--dir", dir.path, "--language", "fr"}, dir / "err"), 2);
    EXPECT_NE(zt::ReadFile(dir / "err").find("--language expects ja or en"), std::string::npos);
}

} // namespace
