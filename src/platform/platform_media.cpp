// SPDX-License-Identifier: MIT
// Pictures, shapes, text, sounds and music as every backend shares them: the handles and
// their checks, the load trace, the text capture, the sound trace and the music's name.
// Drawing and playing are left to the renderer and the audio backend.
#include "platform/platform_internal.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

namespace plat {
namespace {

// Slot 0 of each table is never a valid handle. Deleted pictures stay as dead slots, so a
// stale handle never reaches another picture.
std::vector<bool> imageLive(1, false);
// Requested size by font handle. CreateFontOfFace refuses sizes of 0 or less, so a 0 here can only
// mean an invalid handle.
std::vector<int> fontSizes(1, 0);
// Game names by sound handle, kept so that plays and stops can be traced by name.
std::vector<std::string> soundNames(1);
std::string musicName;

bool ImageLive(int handle) {
    return handle > 0 && handle < (int)imageLive.size() && imageLive[handle];
}

// Sounds are never deleted singly, so unlike pictures they need no live flag: a handle in range is
// a loaded sound.
bool SoundLive(int handle) {
    return handle > 0 && handle < (int)soundNames.size();
}

// Called before the renderer tries the file, so a load that fails is traced too.
void TraceLoad(const char* path) {
    if (mediaStarted && currentPass >= 0) Trace("load %s", GameName(path).c_str());
}

// The capture line is written before the font and empty-text checks, so text with an invalid font
// is still recorded, with size 0, even though the call then returns -1.
int DrawString(int x, int y, unsigned colour, int font, const std::string& text) {
    if (textCapture)
        fprintf(textCapture, "%d %d %d %u %u %u %s\n", x, y, FontSize(font), (colour >> 16) & 255,
                (colour >> 8) & 255, colour & 255, text.c_str());
    if (!FontSize(font) || text.empty()) return -1;
    return backends.renderer->DrawText(x, y, colour, font, text);
}

} // namespace

int FontSize(int handle) {
    return handle > 0 && handle < (int)fontSizes.size() ? fontSizes[handle] : 0;
}

// Each table shrinks back to its slot 0 rather than to nothing, so the next handle given out is 1
// again.
void ForgetMedia() {
    imageLive.assign(1, false);
    fontSizes.assign(1, 0);
    soundNames.assign(1, std::string());
    musicName.clear();
}

} // namespace plat

using namespace plat;

size_t PlatformImageBytes() {
    return backends.renderer->ImageBytes();
}

int LoadImage(const char* path) {
    TraceLoad(path);
    // The next free index is the handle. It is pushed only on success, so a failed load uses up no
    // number and the table stays in step with the renderer.
    int handle = (int)imageLive.size();
    if (!backends.renderer->LoadImage(handle, path)) return -1;
    imageLive.push_back(true);
    return handle;
}

int LoadImageCells(const char* path, int count, int perRow, int rows, int cellW, int cellH,
                   int* handles) {
    if (!handles || count <= 0 || perRow <= 0 || rows <= 0 || cellW <= 0 || cellH <= 0) return -1;
    TraceLoad(path);
    // The sheet bounds the count: 10 cells asked of a sheet 4 across and 2 down give n = 8, and
    // handles[8] and handles[9] are left unwritten. The cells get consecutive handles from
    // `first`.
    int first = (int)imageLive.size(), n = std::min(count, perRow * rows);
    if (!backends.renderer->LoadImageCells(first, path, n, perRow, rows, cellW, cellH)) return -1;
    for (int i = 0; i < n; ++i) {
        imageLive.push_back(true);
        handles[i] = first + i;
    }
    return 0;
}

int GetImageSize(int handle, int* w, int* h) {
    if (!ImageLive(handle)) return -1;
    int iw = 0, ih = 0;
    backends.renderer->GetImageSize(handle, &iw, &ih);
    if (w) *w = iw;
    if (h) *h = ih;
    return 0;
}

int DeleteImage(int handle) {
    if (!ImageLive(handle)) return -1;
    backends.renderer->DeleteImage(handle);
    // The slot is marked dead but not removed, since the table's size numbers the next picture. A
    // second delete of the same handle returns -1.
    imageLive[handle] = false;
    return 0;
}

int DrawImage(int x, int y, int handle, int transparent) {
    if (!ImageLive(handle)) return -1;
    backends.renderer->DrawImage(x, y, handle, transparent != 0, false);
    return 0;
}

int DrawImageMirrored(int x, int y, int handle, int transparent) {
    if (!ImageLive(handle)) return -1;
    backends.renderer->DrawImage(x, y, handle, transparent != 0, true);
    return 0;
}

// Packs as 0xRRGGBB, the order DrawString unpacks for the capture. Clamping keeps one channel from
// spilling into the next: (300, -5, 16) gives 0xFF0010.
unsigned int MakeColor(int r, int g, int b) {
    auto c = [](int v) { return (unsigned)std::clamp(v, 0, 255); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

int ClearScreen() {
    backends.renderer->Clear();
    return 0;
}

int SetBrightness(int r, int g, int b) {
    brightR = std::clamp(r, 0, 255);
    brightG = std::clamp(g, 0, 255);
    brightB = std::clamp(b, 0, 255);
    return 0;
}

int PlotPixel(int x, int y, unsigned int colour) {
    backends.renderer->Pixel(x, y, colour);
    return 0;
}

int DrawLineSeg(int x1, int y1, int x2, int y2, unsigned int colour) {
    backends.renderer->Line(x1, y1, x2, y2, colour);
    return 0;
}

int DrawRect(int x1, int y1, int x2, int y2, unsigned int colour, int filled) {
    backends.renderer->Rect(x1, y1, x2, y2, colour, filled != 0);
    return 0;
}

int DrawDisc(int x, int y, int r, unsigned int colour, int filled) {
    if (r < 0) return -1;
    backends.renderer->Disc(x, y, r, colour, filled != 0);
    return 0;
}

int DrawTri(int x1, int y1, int x2, int y2, int x3, int y3, unsigned int colour, int filled) {
    backends.renderer->Tri(x1, y1, x2, y2, x3, y3, colour, filled != 0);
    return 0;
}

int CreateFontToHandle(int size, int thickness) {
    return CreateFontOfFace(size, thickness, FaceFixed);
}

int CreateFontOfFace(int size, int thickness, FontFace face) {
    int handle = (int)fontSizes.size();
    if (size <= 0 || !backends.renderer->OpenFont(handle, size, thickness, face)) return -1;
    fontSizes.push_back(size);
    return handle;
}

int PrintfWithFont(int x, int y, unsigned int colour, int font, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    // `text` refers to FormatText's shared buffer, so it must be used before the next FormatText
    // call.
    const std::string& text = FormatText(format, &ap);
    va_end(ap);
    return DrawString(x, y, colour, font, text);
}

// The text skips FormatText, so a % in it is drawn as it stands. Null counts as empty: captured,
// then refused with -1.
int DrawTextWithFont(int x, int y, const char* text, unsigned int colour, int font) {
    return DrawString(x, y, colour, font, text ? text : "");
}

int MeasureTextWithFont(int font, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const std::string& text = FormatText(format, &ap);
    va_end(ap);
    // Nothing to measure is width 0, not the -1 that drawing returns, so callers can centre with
    // the result directly.
    if (!FontSize(font) || text.empty()) return 0;
    return backends.renderer->MeasureText(font, text);
}

int LoadSound(const char* path) {
    // Slot 0 counts in the size, so handles run from 1 to MaxSounds. The mixer sets aside three
    // channels for each of these, starting at (handle - 1) * 3.
    if ((int)soundNames.size() > MaxSounds) return -1;
    int handle = (int)soundNames.size();
    if (!backends.audio->LoadSound(handle, path)) return -1;
    soundNames.push_back(GameName(path));
    return handle;
}

int PlaySound(int handle, PlayMode mode, int) {
    if (!SoundLive(handle)) return -1;
    // Traced before `closed` is tested, so the trace shows the play even when nothing is sounded.
    Trace("%s %s", mode == PlayLoop ? "sound-loop" : "sound", soundNames[handle].c_str());
    if (!closed) backends.audio->PlaySound(handle, mode == PlayLoop); // the player has quit
    return 0;
}

int StopSound(int handle) {
    if (!SoundLive(handle)) return -1;
    Trace("sound-stop %s", soundNames[handle].c_str());
    backends.audio->StopSound(handle);
    return 0;
}

int PlayMusicFile(const char* path, PlayMode mode) {
    backends.audio->StopMusic(); // a new tune replaces the old one
    // Set before the tune is loaded and kept whatever PlayMusic returns, so PlatformCurrentMusic
    // names the tune last asked for, not one known to be heard.
    musicName = GameName(path);
    Trace("music %s", musicName.c_str());
    // Once the player has quit no tune is loaded (a synthesiser's start is slow), nor heard.
    return closed ? 0 : backends.audio->PlayMusic(path, mode == PlayLoop);
}

int StopMusicFile() {
    Trace("music-stop");
    backends.audio->StopMusic();
    musicName.clear();
    return 0;
}

// The pointer is into musicName, so it holds only until the next music call or ForgetMedia changes
// that string.
const char* PlatformCurrentMusic() {
    return musicName.empty() ? nullptr : musicName.c_str();
}
