// The game's media kit: window, drawing, text, sound, music, input, clock, random.
// Every game file reaches SDL only through these plain functions. Handles are 32-bit
// ints; -1 (or an unfilled 0 in a cell array) is invalid and draws or plays nothing.
#pragma once

#include "platform/platform_random.h" // RandomUpTo(n): uniform 0..n, both ends included

#include <cstdint>

// Start and end.
int ChangeWindowMode(int windowed);
int SetWindowTitle(const char* title);
int SetWindowIcon(int resourceId); // 101: the game's own icon
int InitMedia();                   // 0 ok, -1 when the kit cannot start
int EndMedia();

// Messages, time and chance.
int ProcessMessage(); // non-zero once the window is closed; blocks while it is inactive
int Delay(int ms);    // pumps messages; returns early when the window is closed
int NowMillis();
uint64_t NewRandomSeed();       // a fresh seed drawn from the random numbers
void SeedRandom(uint64_t seed); // RandomUpTo goes on from this seed alone

// Input. ReadPadState(4097): bits 1 down, 2 left, 4 right, 8 up. IsKeyDown(1): Escape.
constexpr int PadKeyboardAndPad1 = 4097;
constexpr int PadDown = 1, PadLeft = 2, PadRight = 4, PadUp = 8;
constexpr int KeyEscape = 1;
int ReadPadState(int source);
int IsKeyDown(int key);

// The back buffer of 640x480.
constexpr int ScreenWidth = 640, ScreenHeight = 480;
constexpr int DrawTargetBack = -2;
int SetDrawTarget(int target);
int ClearScreen();
int FlipScreen(); // presents on the next 60 Hz tick at least 1 ms away

// Pictures ("media\x.png" or "media/x.png"; PNG or JPEG).
int LoadImage(const char* path);
int LoadImageCells(const char* path, int count, int perRow, int rows, int cellW, int cellH,
                   int* handles);
int GetImageSize(int handle, int* w, int* h);
int DrawImage(int x, int y, int handle, int transparent);
int DrawImageMirrored(int x, int y, int handle, int transparent);

// Shapes. Colours come from MakeColor. DrawRect excludes the right and bottom edges.
unsigned int MakeColor(int r, int g, int b);
int DrawLineSeg(int x1, int y1, int x2, int y2, unsigned int colour);
int DrawRect(int x1, int y1, int x2, int y2, unsigned int colour, int filled);
int DrawDisc(int x, int y, int r, unsigned int colour, int filled);
int DrawTri(int x1, int y1, int x2, int y2, int x3, int y3, unsigned int colour, int filled);
int PlotPixel(int x, int y, unsigned int colour);
int SetBrightness(int r, int g, int b); // each clamped to 0..255; multiplies later drawing

// Text: the system's fixed-pitch Japanese face, outlined one pixel in black.
// Size is the character height in pixels; thickness 0..10 maps to the weight.
constexpr int EdgedFont = 1;
int CreateFontToHandle(const char* face, int size, int thickness, int fontType);
// printf formats, at most 1023 characters. A %c of a code-page-932 single byte
// (165, 166..223) shows as its half-width Unicode character.
int PrintfWithFont(int x, int y, unsigned int colour, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int DrawTextWithFont(int x, int y, const char* text, unsigned int colour, int font,
                     unsigned int edgeColour = 0, int vertical = 0);
int MeasureTextWithFont(int font, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Sound effects (three voices each) and one looped music stream.
constexpr int PlayBack = 1, PlayLoop = 3;
int LoadSound(const char* path, int buffers);
int PlaySound(int handle, int mode, int fromStart);
int StopSound(int handle);
int PlayMusicFile(const char* path, int mode);
int StopMusicFile();

// A line for the runner's trace (e.g. "write score.zts"); nothing in the window build.
void TraceEvent(const char* event);
