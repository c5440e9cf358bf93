// SPDX-License-Identifier: MIT
// The program: start-up, the main loop and shutdown. The window build and the headless
// runner share it; the runner watches each pass through the hooks.
#pragma once

// The hooks count turns of the loop: a turn is a pass of the game, or a paused frame. Without
// a pause a turn's number is the frameCounter of its pass.
struct LoopHooks {
    // After start-up, before the first turn.
    void (*started)(void* context) = nullptr;
    // Before the tests of turn `turn`; false ends the loop as if the window had closed.
    bool (*beforePass)(unsigned int turn, void* context) = nullptr;
    // After turn `turn` has been presented (and its pass counted).
    void (*afterPass)(unsigned int turn, void* context) = nullptr;
    // Once the loop has ended and the records, the replays and the board are settled, before
    // the media kit ends.
    void (*settled)(void* context) = nullptr;
    void* context = nullptr;
};

// A fresh round, with the name entry and the setup cursor it starts with: at start-up, when
// the ranking is left and when a story match is set up.
void ResetForNextRound();
// Start-up after the media kit: the records, the media, the defaults, a fresh round and
// the title screen.
void StartSession();
// One pass of a screen's pieces, as the main loop runs it (tests call it too).
void RunScreen(int screen);
// The current screen drawn again from its state by its Draw pieces alone, changing nothing:
// how the paused frame shows words in a newly chosen language.
void RedrawScreen();
// Carries out the hand-over (HandOver in session_state.h) that the code just run asked for;
// RunScreen does after every piece.
void ApplyHandOver();

// Returns the process exit code: -1 when the media kit cannot start, 0 otherwise.
int RunGame(const LoopHooks* hooks);
