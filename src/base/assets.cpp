// SPDX-License-Identifier: MIT
#include "base/assets.h"

#include "base/language.h"
#include "platform/platform.h"

// Handles hold -1 until LoadAssets fills them through the tables below.
int imgTitleBack = -1, imgLogo = -1, imgPlayBack = -1, imgSetupBack = -1, imgRankBack = -1;
int imgBalloon1 = -1, imgBoost = -1, imgBalloon2 = -1, imgBalloon3 = -1, imgBalloon4 = -1;
int imgStoryBack = -1, imgWA11 = -1, imgWB11 = -1, imgMA31 = -1;
// Slot 0 stays -1 for good, so portrait numbers start at 1.
int imgWAUp[6] = {-1, -1, -1, -1, -1, -1};
int imgMAUp[7] = {-1, -1, -1, -1, -1, -1, -1};
int imgM101B[4] = {-1, -1, -1, -1};
int imgM102B[3] = {-1, -1, -1};
int imgW101B[3] = {-1, -1, -1};
int imgW104B[3] = {-1, -1, -1};
int imgM104A[3] = {-1, -1, -1};
// With no initialiser these start as 0, not -1, so they cannot be tested for "not loaded" in the
// same way.
int imgTimerCells[8], imgHeartCells[3], imgLevelUpCells[4];
int font32 = -1, font24 = -1, font16 = -1, font100 = -1, font18 = -1, font12 = -1, font22 = -1,
    font72 = -1;
int sndSoft003 = -1, sndLoop2 = -1, sndDecide9 = -1, sndSe013 = -1, sndCursor31 = -1,
    sndCursor12 = -1, sndStatus1 = -1, sndYooo = -1, sndBuuu = -1, sndSurroundings10 = -1;

namespace {

// Ties a global handle to its file by address, so one loop can fill them all.
struct ImageLoad {
    int* handle;
    const char* file;
};

// In loading order; slot 0 of the two portrait arrays is never loaded.
const ImageLoad imageTable[] = {
    {&imgTitleBack, "media\\K-title.jpg"},  {&imgLogo, "media\\Zentaris.PNG"},
    {&imgPlayBack, "media\\haikei.jpg"},    {&imgSetupBack, "media\\setup.JPG"},
    {&imgRankBack, "media\\rank.JPG"},      {&imgBalloon1, "media\\hukidasi.png"},
    {&imgBoost, "media\\boostpng.png"},     {&imgBalloon2, "media\\hukidasi2.png"},
    {&imgBalloon3, "media\\hukidasi3.png"}, {&imgBalloon4, "media\\hukidasi4.png"},
    {&imgStoryBack, "media\\story-01.jpg"}, {&imgWA11, "media\\WA11.png"},
    {&imgWB11, "media\\WB11.png"},          {&imgWAUp[1], "media\\WA13up.png"},
    {&imgWAUp[2], "media\\WA12up.png"},     {&imgWAUp[3], "media\\WA32up.png"},
    {&imgWAUp[4], "media\\WA43up.png"},     {&imgWAUp[5], "media\\WA51up.png"},
    {&imgMA31, "media\\MA31.png"},          {&imgMAUp[1], "media\\MA13up.png"},
    {&imgMAUp[2], "media\\MA22up.png"},     {&imgMAUp[3], "media\\MA32up.png"},
    {&imgMAUp[4], "media\\MA52up.png"},     {&imgMAUp[5], "media\\MA63up.png"},
    {&imgMAUp[6], "media\\MA11up.png"},     {&imgM101B[0], "media\\M101B11.png"},
    {&imgM101B[1], "media\\M101B32.png"},   {&imgM101B[2], "media\\M101B54.png"},
    {&imgM101B[3], "media\\M101B53.png"},   {&imgM102B[0], "media\\M102B11.png"},
    {&imgM102B[1], "media\\M102B31.png"},   {&imgM102B[2], "media\\M102B41.png"},
    {&imgW101B[0], "media\\W101B12.png"},   {&imgW101B[1], "media\\W101B36.png"},
    {&imgW101B[2], "media\\W101B42.png"},   {&imgW104B[0], "media\\W104B11.png"},
    {&imgW104B[1], "media\\W104B31.png"},   {&imgW104B[2], "media\\W104B43.png"},
    {&imgM104A[0], "media\\M104A32.png"},   {&imgM104A[1], "media\\M104A31.png"},
    {&imgM104A[2], "media\\M104A61.png"},
};
// A picture added or removed without changing this count stops the build.
static_assert(sizeof imageTable / sizeof imageTable[0] == 41, "41 images");

struct FontMake {
    int* handle;
    int size, thickness;
    int words; // the same size in the proportional face, for English words
};

// Not const like the other two tables, because LoadAssets stores each row's second handle in
// `words`.
FontMake fontTable[] = {
    {&font32, 32, 4, -1}, {&font24, 24, 2, -1}, {&font16, 16, 2, -1}, {&font100, 100, 10, -1},
    {&font18, 18, 3, -1}, {&font12, 12, 4, -1}, {&font22, 22, 8, -1}, {&font72, 72, 8, -1},
};

struct SoundLoad {
    int* handle;
    const char* file;
};

const SoundLoad soundTable[] = {
    {&sndSoft003, "media\\soft-003.mp3"},  {&sndLoop2, "media\\loop2.mp3"},
    {&sndDecide9, "media\\decide9.wav"},   {&sndSe013, "media\\se-013.mp3"},
    {&sndCursor31, "media\\cursor31.wav"}, {&sndCursor12, "media\\cursor12.wav"},
    {&sndStatus1, "media\\status1.wav"},   {&sndYooo, "media\\yooo.mp3"},
    {&sndBuuu, "media\\buuu.wav"},         {&sndSurroundings10, "media\\surroundings_10.mp3"},
};

} // namespace

// Has to run before anything is drawn, measured or played through these handles.
void LoadAssets() {
    for (const ImageLoad& i : imageTable) *i.handle = LoadImage(i.file);
    // The first number in each of these calls equals the length of the array it fills (8, 3 and
    // 4), so the two change together.
    LoadImageCells("media\\timer.png", 8, 8, 1, 24, 24, imgTimerCells);
    LoadImageCells("media\\heart.png", 3, 3, 1, 32, 32, imgHeartCells);
    LoadImageCells("media\\lvup.png", 4, 4, 1, 32, 62, imgLevelUpCells);
    for (const FontMake& f : fontTable) *f.handle = CreateFontToHandle(f.size, f.thickness);
    // After the fixed ones, whose handles stay what they always were.
    for (FontMake& f : fontTable) f.words = CreateFontOfFace(f.size, f.thickness, FaceProportional);
    for (const SoundLoad& s : soundTable) *s.handle = LoadSound(s.file);
}

int ReadMenuPad() {
    int bits = ReadPadState(PadKeyboardAndPad1);
    // The bit is added to the held directions and replaces none of them, so ReadDirection still
    // reports up when up and confirm are held together.
    if (IsKeyDown(KeyConfirm)) bits |= PadRight;
    return bits;
}

// Reports one direction even when several are held, in the fixed order up, down, left, right: down
// with right gives DirDown. Right comes last, so a confirm key counts only when no other direction
// is held.
int ReadDirection() {
    int bits = ReadMenuPad();
    if (bits & PadUp) return DirUp;
    if (bits & PadDown) return DirDown;
    if (bits & PadLeft) return DirLeft;
    if (bits & PadRight) return DirRight;
    return DirNone;
}

// Finds the row by the value of the handle. A handle that matches no row comes back unchanged, and
// so does one whose proportional face has no handle above 0, so the words are still drawn in the
// fixed face.
int WordFont(int font) {
    if (gLanguage != LanguageEnglish) return font;
    for (const FontMake& f : fontTable)
        if (*f.handle == font && f.words > 0) return f.words;
    return font;
}

void DrawCentredText(int y, unsigned int colour, int font, const char* text) {
    // The font is swapped before measuring, so the width belongs to the face that is drawn;
    // measuring the fixed face would put English words off centre.
    font = WordFont(font);
    // The text goes through "%s" here and below, so a percent sign in it is shown and not taken as
    // a format.
    int w = MeasureTextWithFont(font, "%s", text);
    // A text 200 wide starts 100 left of the middle. One wider than the screen gets a negative x
    // and runs over both edges.
    PrintfWithFont(ScreenWidth / 2 - w / 2, y, colour, font, "%s", text);
}
