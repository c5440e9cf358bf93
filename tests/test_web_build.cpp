// build/web/ as a server takes it: every file the manifest names exists under a name that
// carries the start of its contents' SHA-256, the pages name only files that are there, and
// the manifest covers the modules, the scripts, the media and the tunes.
#include "support/test_support.h"

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>

namespace {

std::string Sha256(const std::string& path) {
    FILE* p = popen(("sha256sum '" + path + "'").c_str(), "r");
    char hex[65] = {};
    if (!p || fscanf(p, "%64s", hex) != 1) hex[0] = 0;
    if (p) pclose(p);
    return hex;
}

TEST(WebBuild, HashedNamesAndTheManifestAgree) {
    const std::string web = ZENTARIS_WEB_DIR;
    if (!zt::FileExists(web + "/manifest.json"))
        GTEST_SKIP() << "no web build in " << web << " (scripts/build-web makes it)";
    nlohmann::json manifest = nlohmann::json::parse(zt::ReadFile(web + "/manifest.json"));
    const nlohmann::json& files = manifest["files"];
    for (const char* logical :
         {"zentaris-watch.wasm", "zentaris-verify.wasm", "zentaris-play.wasm", "wasi.js",
          "zentaris-web.js", "verify.js", "play.js", "records.js", "media/K-title.jpg",
          "media/decide9.wav", "media/glyphs-24-2.png"})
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
    const std::regex reference(R"('\./([^']+)')");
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

} // namespace
