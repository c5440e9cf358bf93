// SPDX-License-Identifier: MIT
// Drawing the player's words in the current language: the face they are drawn in, the box
// they must fit, and English wrapped by words where Japanese has its lines set by hand.
#pragma once

#include "base/language.h"

#include <cstdint>

// Where texts are drawn: the font (its handle's variable, as the screen passes it; words
// go in WordFont of it) and the room the box leaves them, in pixels from where they start,
// or the box's whole width when they are centred in it.
struct TextBox {
    const int* font;
    int room;
    // The widest number a %s field shows, as shown points (a score field as ten times its
    // stored value): the fit test stands it in for every field. 0 without fields.
    uint64_t widest;
};

// Rows of a screen drawn in one kind of box: what the fit test walks.
struct BoxedWords {
    const char* what;
    const Words* rows;
    int count;
    TextBox box;
};

template <int N> constexpr BoxedWords Boxed(const char* what, const Words (&rows)[N], TextBox box) {
    return {what, rows, N, box};
}
inline BoxedWords Boxed(const char* what, const Words& row, TextBox box) {
    return {what, &row, 1, box};
}

// A text in WordFont(font): its width, and the text drawn with its top-left at (x, y).
int MeasureWords(int font, const char* text);
void DrawWords(int x, int y, unsigned int colour, int font, const char* text);

// Greedy wrapping by words inside `room` pixels of WordFont(font); "\n" always breaks. A
// word wider than the room stands alone on its line. At most `max` lines are returned.
struct WrappedLine {
    const char* start;
    int length;
};
int WrapWords(int font, const char* text, int room, WrappedLine* lines, int max);
// A page of at most `maxLines` lines from (x, y), `gap` pixels apart.
void DrawWrapped(int x, int y, int gap, unsigned int colour, int font, int room, int maxLines,
                 const char* text);
