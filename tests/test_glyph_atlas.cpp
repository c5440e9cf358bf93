// The browser's text, put together from glyph atlases, is the window's text: for every font
// the game creates and texts of every kind it draws, the same coverage masks pixel for pixel
// as SDL_ttf renders the whole string, and the same measured widths.
#include "support/test_support.h"

#include "platform/platform_backends.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char* const Texts[] = {
    "スコアアタック",
    "Max-Combo 800 x２０万 = 16000万",
    "残り時間 124 x２千万 = 248千万",
    "《TOTAL SCORE》",
    " = 1234567890",
    "ﾌｾｲ･ABC",
    "PAUSE ／ 一時停止",
    "「ストーリー」（５回戦）→ ◆",
    "WMW x30 (100億)",
    "DRY UP!",
    "NICE GAME",
};

TEST(GlyphAtlas, StringsFromGlyphsAreTheWindowsStrings) {
    zt::TempDir dir;
    std::string chars;
    for (const char* t : Texts) chars += t;
    zt::WriteFile(dir / "chars.txt", chars);
    const int fonts[][2] = {{32, 4}, {24, 2}, {16, 2}, {100, 10}, {18, 3}, {12, 4}, {22, 8}};
    mkdir((dir / "media").c_str(), 0755);
    for (const auto& f : fonts) {
        const std::string stem =
            "media/glyphs-" + std::to_string(f[0]) + "-" + std::to_string(f[1]);
        ASSERT_EQ(zt::RunProgram(ZENTARIS_WEB_MEDIA, {"glyphs", dir / stem, std::to_string(f[0]),
                                                      std::to_string(f[1]), dir / "chars.txt"}),
                  0);
    }
    PlatformConfig config;
    config.mediaRoot = dir / "media";
    PlatformConfigure(config);
    std::unique_ptr<plat::TextFace> ttf = plat::MakeTtfText();
    std::unique_ptr<plat::TextFace> atlas = plat::MakeAtlasText(plat::MakeSdlPictureCodec());
    ttf->Start();
    atlas->Start();
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(ttf->OpenFont(i + 1, fonts[i][0], fonts[i][1]));
        ASSERT_TRUE(atlas->OpenFont(i + 1, fonts[i][0], fonts[i][1])) << fonts[i][0];
    }
    for (int font = 1; font <= 7; ++font)
        for (const char* t : Texts) {
            plat::TextMasks a, b;
            ASSERT_TRUE(ttf->Render(font, t, a));
            ASSERT_TRUE(atlas->Render(font, t, b)) << t;
            const std::string what = std::to_string(fonts[font - 1][0]) + " px: " + t;
            EXPECT_EQ(ttf->Measure(font, t), atlas->Measure(font, t)) << what;
            EXPECT_EQ(a.innerW, b.innerW) << what;
            EXPECT_EQ(a.innerH, b.innerH) << what;
            EXPECT_EQ(a.outlineW, b.outlineW) << what;
            EXPECT_EQ(a.outlineH, b.outlineH) << what;
            EXPECT_EQ(a.thicken, b.thicken) << what;
            EXPECT_TRUE(a.inner == b.inner) << what;
            EXPECT_TRUE(a.outline == b.outline) << what;
        }
    atlas->End();
    ttf->End();
}

} // namespace
