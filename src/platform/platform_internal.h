// SPDX-License-Identifier: MIT
// Shared state of the platform's translation units: what every backend sees alike.
#pragma once

#include "platform/platform.h"
#include "platform/platform_backends.h"
#include "platform/platform_control.h"

#include <cstdarg>
#include <cstdint>
#include <string>

namespace plat {

extern PlatformConfig config;
extern Backends backends; // the null backends until InitMedia, and after EndMedia
extern bool mediaStarted;
extern bool closed; // the window was closed, Escape pressed in it, or the runner asked to stop
extern int currentPass;
extern bool inHandler;
extern FILE* traceFile;
extern FILE* textCapture;
extern uint32_t backBuffer[ScreenWidth * ScreenHeight];
extern int brightR, brightG, brightB;
extern uint64_t flipCount;
extern int scriptedPad; // keys the runner holds for this pass
extern bool scriptedEscape;
extern int scriptedKeys; // 1 << KeyConfirm, KeyPause, KeyHelp

// "media\x.png" -> "media/x.png", the name the trace and the logs show.
std::string GameName(const char* path);
// The file to open for a game name: the media root override when it has the file.
std::string ResolvePath(const char* path);
// Seeds RandomUpTo from one 32-bit number (the runner's --seed, or the clock).
void SeedRandomWord(uint32_t seed);
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "zentaris: missing WHAT NAME[: DETAIL]" on stderr, once per run for each thing missing.
void LogMissing(const char* what, const std::string& name, const char* detail = nullptr);

// printf with the game's name letters (see PrintfWithFont). The result lives in one
// buffer reused by every call, valid until the next.
const std::string& FormatText(const char* format, va_list* ap);

// The size a live font was created with, 0 for an invalid handle.
int FontSize(int handle);

// The first tick of the 60 Hz frame grid at least 1 ms after `nowUs` (platform_clock.cpp).
int64_t NextTick(int64_t nowUs);

// Media calls' own tables, emptied by EndMedia.
void ForgetMedia();

// Where the 640x480 picture goes in a window's drawable area of outW x outH: the largest
// 4:3 box that fits, or with `wholeMultiples` the largest whole multiple of 640x480 (when
// even 1x does not fit, the fitted box), centred.
struct PictureBox {
    int x, y, w, h;
};
PictureBox FitPicture(int outW, int outH, bool wholeMultiples);

} // namespace plat
