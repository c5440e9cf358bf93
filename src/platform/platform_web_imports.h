// SPDX-License-Identifier: MIT
// What the page gives the web flavour (web/zentaris-web.js), imported from "zentaris".
#pragma once

#include <cstdint>

#define ZT_IMPORT(name) __attribute__((import_module("zentaris"), import_name(#name)))

extern "C" {
// The finished frame, 640x480 of 0x00RRGGBB.
ZT_IMPORT(present) void zt_present(const uint32_t* pixels);
// The page's clock in microseconds (the real one, or the tests' virtual one).
ZT_IMPORT(now_us) double zt_now_us();
// Returns once the page's clock has reached `us`, or the page is closing: the module stops
// here and the page carries it on from its frame callback.
ZT_IMPORT(wait_until) void zt_wait_until(double us);
// Held keys, and the keys pressed since the last call: bits 1 down, 2 left, 4 right, 8 up,
// 16 Escape, 32 confirm, 64 pause, 128 help.
ZT_IMPORT(held_keys) int zt_held_keys();
ZT_IMPORT(take_presses) int zt_take_presses();
ZT_IMPORT(closing) int zt_closing();   // the page is going
ZT_IMPORT(inactive) int zt_inactive(); // the page is hidden, or has lost the focus
// Returns once the file (a game name, "media/story-01.jpg") is in the page's files, fetched
// if the page had not loaded it: the module stops here meanwhile, as in wait_until.
ZT_IMPORT(fetch_file) void zt_fetch_file(const char* name, int length);
// A file given to the game as if dropped on the window: its path, written into `path`, and
// its length; 0 when none is waiting.
ZT_IMPORT(take_dropped) int zt_take_dropped(char* path, int capacity);
// The F1 panel's scaling: whole multiples only (crisp), or the largest 4:3 fit.
ZT_IMPORT(scaling) void zt_scaling(int wholeMultiples);
// Sounds and music, by the game's file names.
ZT_IMPORT(sound_load) int zt_sound_load(int handle, const char* name, int length);
ZT_IMPORT(sound_play) void zt_sound_play(int handle, int loop);
ZT_IMPORT(sound_stop) void zt_sound_stop(int handle);
ZT_IMPORT(music_play) int zt_music_play(const char* name, int length, int loop);
ZT_IMPORT(music_stop) void zt_music_stop();
ZT_IMPORT(volumes) void zt_volumes(int musicPercent, int effectsPercent);
ZT_IMPORT(audio_pause) void zt_audio_pause(int paused);
}
