// SPDX-License-Identifier: MIT
// The verifier compiled to WebAssembly, run in headless Chromium, prints what the native
// zentaris-verify prints, byte for byte, with the same exit code, on every kind of replay.
#include "support/browser.h"
#include "support/replay_maker.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(WebVerifier, PrintsWhatTheNativeVerifierPrints) {
    ZT_SKIP_WITHOUT_WEB();
    zt::TempDir dir;
    zt::StartMedia(1, "", PlatformBackend::Null);
    const std::vector<zt::ReplayCase> cases = zt::WriteReplayCases(dir);
    zt::StaticServer server({{"/", ZENTARIS_WEB_DIR}, {"/replays", dir.path}});
    zt::Browser browser;
    ASSERT_TRUE(browser.Ready());
    ASSERT_TRUE(browser.Open(server.Url("/verify.html")));
    for (const zt::ReplayCase& c : cases) {
        const int code = zt::RunProgram(ZENTARIS_VERIFY, {c.path}, "", dir / "native.out");
        const std::string native = zt::ReadFile(dir / "native.out");
        nlohmann::json web = browser.Evaluate("zentarisVerify('/replays/" + c.name + ".ztr')");
        EXPECT_EQ(web["out"].get<std::string>(), native) << c.name;
        EXPECT_EQ(web["code"].get<int>(), code) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

} // namespace
