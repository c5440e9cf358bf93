// SPDX-License-Identifier: MIT
// build/web/ as a server takes it: every file the manifest names exists under a name that
// carries the start of its contents' SHA-256, the pages name only files that are there, and
// the manifest covers the modules, the scripts, the media and the tunes; and every English
// text has its characters in the proportional face's atlases.
#include "support/test_support.h"
#include "support/ui_texts.h"

#include "research/lecture_english.h"
#include "research/lecture_pages.h"
#include "setup/adviser_english.h"
#include "setup/adviser_lines.h"
#include "story/story_english.h"
#include "story/story_script.h"

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Sha256(const std::string& path) {
    FILE* p = popen(("sha256sum '" + path + "'").c_str(), "r");
    char hex[65] = {};
    if (!p || fscanf(p, "%64s", hex) != 1) hex[0] = 0;
    if (p) pclose(p);
    return hex;
}

// The code points of a UTF-8 text.
std::vector<unsigned> CodePoints(const std::string& text) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = (unsigned char)text[i];
        const size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        unsigned cp = len == 1 ? c : c & (0x7F >> len);
        for (size_t k = 1; k < len && i + k < text.size(); ++k)
            cp = cp << 6 | ((unsigned char)text[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Every English text the game draws: each screen's words, the story, the lectures, the adviser.
std::vector<std::string> EnglishTexts() {
    std::vector<std::string> out;
    for (const BoxedWords& list : zt::AllScreenTexts())
        for (int i = 0; i < list.count; ++i) out.push_back(list.rows[i].en);
    for (const ScriptAct& act : storyActs)
        for (int i = 0; i < act.count; ++i)
            if (const char* en = act.rows[i].words[0] ? EnglishFor(act.rows[i]) : nullptr)
                out.push_back(en);
    for (int i = 0; i < lecturePageCount; ++i)
        if (const char* en = EnglishLecture(lecturePages[i].number)) out.push_back(en);
    for (const auto& topic : lectureTopicsEnglish)
        for (const char* en : topic)
            if (en) out.push_back(en);
    for (const auto& row : adviserLinesEnglish)
        for (const char* en : row)
            if (en) out.push_back(en);
    return out;
}

TEST(WebBuild, HashedNamesAndTheManifestAgree) {
    const std::string web = ZENTARIS_WEB_DIR;
    if (!zt::FileExists(web + "/manifest.json"))
        GTEST_SKIP() << "no web build in " << web << " (scripts/build-web makes it)";
    nlohmann::json manifest = nlohmann::json::parse(zt::ReadFile(web + "/manifest.json"));
    const nlohmann::json& files = manifest["files"];
    for (const char* logical : {"zentaris-watch.wasm", "zentaris-verify.wasm", "zentaris-play.wasm",
                                "wasi.js", "zentaris-web.js", "verify.js", "play.js", "records.js",
                                "media/K-title.jpg", "media/decide9.wav", "media/glyphs-24-2.png"})
        EXPECT_TRUE(files.contains(logical)) << logical;
    EXPECT_EQ(manifest["music"].size(), 7u);
    const std::regex hashed(R"(.*\.([0-9a-f]{12})\.[a-z0-9]+$)");
    for (auto& [logical, name] : files.items()) {
        const std::string path = web + "/" + name.get<std::string>();
        std::smatch m;
        const std::string n = name;
        ASSERT_TRUE(std::regex_match(n, m, hashed)) << n;
        EXPECT_EQ(Sha256(path).substr(0, 12), m[1].str()) << n;
        // The pages' loading bars count on the sizes the manifest gives.
        EXPECT_EQ(manifest["sizes"].value(logical, -1L), (long)zt::ReadFile(path).size()) << n;
    }
    EXPECT_NE(std::find(manifest["pages"].begin(), manifest["pages"].end(), "play.html"),
              manifest["pages"].end());
    for (auto& [name, tune] : manifest["music"].items())
        EXPECT_TRUE(files.contains(tune["file"].get<std::string>())) << name;
    // A page names the hashed scripts and modules it loads, and each is there.
    const std::regex reference(R"(['"]\./([^'"]+)['"])");
    for (const auto& page : manifest["pages"]) {
        const std::string text = zt::ReadFile(web + "/" + page.get<std::string>());
        int named = 0;
        for (std::sregex_iterator i(text.begin(), text.end(), reference), end; i != end; ++i) {
            EXPECT_TRUE(zt::FileExists(web + "/" + (*i)[1].str())) << page << ": " << (*i)[1];
            ++named;
        }
        EXPECT_GT(named, 0) << page;
    }
}

// The web build picks the proportional face's characters by a rule (everything below the CJK
// blocks, and the half-width name letters): an English text outside it would show holes.
TEST(WebBuild, EveryEnglishCharacterIsInTheProportionalAtlases) {
    const std::string web = ZENTARIS_WEB_DIR;
    if (!zt::FileExists(web + "/manifest.json"))
        GTEST_SKIP() << "no web build in " << web << " (scripts/build-web makes it)";
    nlohmann::json manifest = nlohmann::json::parse(zt::ReadFile(web + "/manifest.json"));
    for (const char* atlas : {"media/glyphs-p-12-4.txt", "media/glyphs-p-24-2.txt"}) {
        SCOPED_TRACE(atlas);
        ASSERT_TRUE(manifest["files"].contains(atlas));
        std::istringstream in(
            zt::ReadFile(web + "/" + manifest["files"][atlas].get<std::string>()));
        std::string header;
        std::getline(in, header);
        std::set<unsigned> held;
        for (std::string line; std::getline(in, line);) held.insert((unsigned)std::stoul(line));
        const std::vector<std::string> texts = EnglishTexts();
        ASSERT_FALSE(texts.empty());
        for (const std::string& text : texts)
            for (unsigned cp : CodePoints(text))
                EXPECT_TRUE(cp == '\n' || held.count(cp))
                    << "U+" << std::hex << cp << " in " << text;
    }
}

} // namespace
