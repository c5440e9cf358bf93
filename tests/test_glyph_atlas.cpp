// SPDX-License-Identifier: MIT
// The browser's text, put together from glyph atlases, is the window's text: for every font
// the game creates, in both faces, and texts of every kind it draws in either language, the
// same coverage masks pixel for pixel as SDL_ttf renders the whole string, and the same
// measured widths.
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
    "Max-Combo 800 x 200,000 = 160,000,000",
    "Léonard: \"Quite the α, Professor…\" ↑↓ ≪Wahahaha!≫",
    "WAVE OF MIGHTY WIND x30 (10 billion)",
};

TEST(GlyphAtlas, StringsFromGlyphsAreTheWindowsStrings) {
    zt::TempDir dir;
    std::string chars;
    for (const char* t : Texts) chars += t;
    zt::WriteFile(dir / "chars.txt", chars);
    const int sizes[][2] = {{32, 4}, {24, 2}, {16, 2}, {100, 10}, {18, 3}, {12, 4}, {22, 8}};
    struct Font {
        int size, thickness;
        FontFace face;
    };
    std::vector<Font> fonts;
    for (FontFace face : {FaceFixed, FaceProportional})
        for (const auto& s : sizes) fonts.push_back({s[0], s[1], face});
    mkdir((dir / "media").c_str(), 0755);
    for (const Font& f : fonts) {
        const bool p = f.face == FaceProportional;
        const std::string stem = std::string("media/glyphs-") + (p ? "p-" : "") +
                                 std::to_string(f.size) + "-" + std::to_string(f.thickness);
        std::vector<std::string> args = {"glyphs", dir / stem, std::to_string(f.size),
                                         std::to_string(f.thickness), dir / "chars.txt"};
        if (p) args.push_back("proportional");
        ASSERT_EQ(zt::RunProgram(ZENTARIS_WEB_MEDIA, args), 0);
    }
    PlatformConfig config;
    config.mediaRoot = dir / "media";
    PlatformConfigure(config);
    std::unique_ptr<plat::TextFace> ttf = plat::MakeTtfText();
    std::unique_ptr<plat::TextFace> atlas = plat::MakeAtlasText(plat::MakeSdlPictureCodec());
    ttf->Start();
    atlas->Start();
    for (size_t i = 0; i < fonts.size(); ++i) {
        ASSERT_TRUE(ttf->OpenFont(i + 1, fonts[i].size, fonts[i].thickness, fonts[i].face));
        ASSERT_TRUE(atlas->OpenFont(i + 1, fonts[i].size, fonts[i].thickness, fonts[i].face))
            << fonts[i].size;
    }
    // The two faces differ: the atlases were not made twice from the same one.
    EXPECT_NE(ttf->Measure(9, "Max-Combo"), ttf->Measure(2, "Max-Combo"));
    for (int font = 1; font <= (int)fonts.size(); ++font)
        for (const char* t : Texts) {
            plat::TextMasks a, b;
            ASSERT_TRUE(ttf->Render(font, t, a));
            ASSERT_TRUE(atlas->Render(font, t, b)) << t;
            const Font& f = fonts[font - 1];
            const std::string what = std::to_string(f.size) + " px" +
                                     (f.face == FaceProportional ? " proportional: " : ": ") + t;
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
