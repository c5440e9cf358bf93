// SPDX-License-Identifier: MIT
// The platform seam: every game file reaches the window, pictures, text, sound, input,
// clock and random numbers only through these plain functions, and never sees SDL.
//
// Behind them sit narrow backends, picked once by InitMedia from PlatformConfig
// (platform_control.h): the SDL window (the game), the same drawing off-screen with a
// scripted keyboard and a virtual clock (the runner and the tests), and a null backend
// that draws, plays and loads nothing (the round simulation alone). The random numbers,
// the handles, the trace and the text capture are shared, so the same seed and keys
// give the same game on every backend.
//
// Handles are 32-bit ints; -1 (or an unfilled 0 in a cell array) is invalid and draws
// or plays nothing.
#pragma once

// RandomUpTo(n): uniform 0..n, both ends included; the same on every backend.
#include "platform/platform_random.h"

#include <cstdint>

// Start and end. The game always opens a window (F11 toggles full screen for the player)
// with media/zentaris-icon.png as its icon, showing the back buffer below.
int SetWindowTitle(const char* title);
int InitMedia(); // 0 ok, -1 when the kit cannot start; a second call starts afresh
int EndMedia();

// Messages, time and chance.
int ProcessMessage(); // non-zero once the window is closed; an inactive window pauses the loop
int Delay(int ms);    // pumps messages; returns early when the window is closed or on Escape
int NowMillis();
// The date, in seconds since 1970 (UTC): the real one in the window; on the virtual clock a
// fixed day plus the time the run has taken, so that a scripted run writes the same files.
int64_t NowUnixSeconds();
uint64_t NewRandomSeed();       // a fresh seed drawn from the random numbers
void SeedRandom(uint64_t seed); // RandomUpTo goes on from this seed alone

// Input: the one source the game reads (the keyboard's bit and game pad 1's together),
// its four direction bits, and the keys it tests. Escape quits; the others gather several
// buttons each: confirm is Return, the keypad's Enter, Space and the pad's A and Start;
// pause is P and the pad's Back; help is F1 and the pad's Y.
enum PadSource { PadKeyboardAndPad1 = 0x1000 | 0x0001 };
constexpr int PadDown = 1, PadLeft = 2, PadRight = 4, PadUp = 8;
enum KeyCode { KeyEscape = 1, KeyConfirm = 2, KeyPause = 3, KeyHelp = 4 };
int ReadPadState(PadSource source);
int IsKeyDown(KeyCode key); // non-zero while held, or pressed since the last pass

// The back buffer of 640x480: everything is drawn into it, FlipScreen shows it.
constexpr int ScreenWidth = 640, ScreenHeight = 480;
int ClearScreen();
int FlipScreen(); // presents on the next 60 Hz tick at least 1 ms away

// Pictures ("media\x.png" or "media/x.png"; PNG or JPEG).
int LoadImage(const char* path);
int LoadImageCells(const char* path, int count, int perRow, int rows, int cellW, int cellH,
                   int* handles);
int GetImageSize(int handle, int* w, int* h);
int DrawImage(int x, int y, int handle, int transparent);
int DrawImageMirrored(int x, int y, int handle, int transparent);
// Frees a picture or one cut cell; the handle is invalid afterwards and is not given out
// again. -1 for a handle that is not a live picture.
int DeleteImage(int handle);

// Shapes. Colours come from MakeColor. DrawRect excludes the right and bottom edges.
unsigned int MakeColor(int r, int g, int b);
int DrawLineSeg(int x1, int y1, int x2, int y2, unsigned int colour);
int DrawRect(int x1, int y1, int x2, int y2, unsigned int colour, int filled);
int DrawDisc(int x, int y, int r, unsigned int colour, int filled);
int DrawTri(int x1, int y1, int x2, int y2, int x3, int y3, unsigned int colour, int filled);
int PlotPixel(int x, int y, unsigned int colour);
int SetBrightness(int r, int g, int b); // each clamped to 0..255; multiplies later drawing

// Text: every font is outlined one pixel in black. Size is the character height in pixels;
// thickness 0..10 is the weight / 100. A font is of one face for its whole life: the
// system's fixed-pitch Japanese face (CreateFontToHandle), or its proportional sibling for
// running Latin text (FaceProportional), which falls back to the fixed face when missing.
enum FontFace { FaceFixed = 0, FaceProportional = 1 };
int CreateFontToHandle(int size, int thickness);
int CreateFontOfFace(int size, int thickness, FontFace face);
// printf formats, at most 1023 characters. A %c of a code-page-932 single byte
// (165, 166..223) shows as its half-width Unicode character.
int PrintfWithFont(int x, int y, unsigned int colour, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int DrawTextWithFont(int x, int y, const char* text, unsigned int colour, int font);
int MeasureTextWithFont(int font, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Sound effects (three voices each, in turn) and one music stream.
enum PlayMode { PlayBack = 1, PlayLoop = 3 }; // once in the background; looped
int LoadSound(const char* path);
// Effects always start from their beginning: fromStart is 1 in every call of the game and
// 0 is played the same way.
int PlaySound(int handle, PlayMode mode, int fromStart);
int StopSound(int handle);
int PlayMusicFile(const char* path, PlayMode mode); // replaces the music that was playing
int StopMusicFile();

// A line for the runner's trace (e.g. "write score.zts"); nothing in the window build.
void TraceEvent(const char* event);
