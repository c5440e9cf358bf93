// SPDX-License-Identifier: MIT
// Pausing the game: the P key, the overlay and the window's focus, checked once per turn of
// the main loop before the game's pass.
#pragma once

// Reads the pause and overlay keys; when the game stands still this turn, draws the dimmed
// last game frame with the pause sign or the overlay and returns true (the loop presents
// it and runs no game pass). When the overlay changes the language, `redrawScreen` draws
// the game's frame again, whose words are then kept in the new language.
bool UpdatePause(void (*redrawScreen)() = nullptr);

// The overlay's pieces (help_overlay.cpp).
// `pad` is held now, `pressed` went down this turn.
void UpdateHelpOverlay(int pad, int pressed);
void DrawHelpOverlay();
void DrawPauseSign();

// The panel's and the pause sign's words, for the fit test.
struct BoxedWords;
extern const BoxedWords helpTexts[];
extern const int helpTextsCount;
