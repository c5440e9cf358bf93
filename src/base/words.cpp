// SPDX-License-Identifier: MIT
#include "base/words.h"

#include "base/assets.h"
#include "platform/platform.h"

namespace {

// Measures, wraps and draws text in the face WordFont gives for a font. WrapWords copies nothing:
// each line is a pointer and a length into the caller's text, which must outlive it. DrawWrapped
// prints those pieces from a fixed array, so lines past its size are not drawn.
constexpr int MaxPageLines = 8;

int Width(int font, const char* start, int length) {
    return length > 0 ? MeasureTextWithFont(font, "%.*s", length, start) : 0;
}

} // namespace

int MeasureWords(int font, const char* text) {
    return MeasureTextWithFont(WordFont(font), "%s", text);
}

void DrawWords(int x, int y, unsigned int colour, int font, const char* text) {
    PrintfWithFont(x, y, colour, WordFont(font), "%s", text);
}

int WrapWords(int font, const char* text, int room, WrappedLine* lines, int max) {
    font = WordFont(font);
    int count = 0;
    const char* p = text;
    while (*p && count < max) {
        const char* start = p;
        const char* end = p; // the line so far: start..end, ending at a word's end
        for (;;) {
            const char* word = end;
            while (*word == ' ') ++word;
            const char* after = word;
            while (*after && *after != ' ' && *after != '\n') ++after;
            if (after == word) { // the paragraph or the text ends
                // A line that has words ends at the last one, without trailing spaces; one with
                // none still counts, which keeps blank lines.
                end = end == start ? after : end;
                p = *word == '\n' ? word + 1 : word;
                break;
            }
            // The first word is taken unmeasured; otherwise one wider than `room` would never be
            // passed, and empty lines would fill the array.
            if (end != start && Width(font, start, (int)(after - start)) > room) {
                p = word;
                break;
            }
            end = after;
        }
        lines[count++] = {start, (int)(end - start)};
    }
    return count;
}

void DrawWrapped(int x, int y, int gap, unsigned int colour, int font, int room, int maxLines,
                 const char* text) {
    WrappedLine lines[MaxPageLines];
    int count =
        WrapWords(font, text, room, lines, maxLines < MaxPageLines ? maxLines : MaxPageLines);
    for (int i = 0; i < count; ++i)
        PrintfWithFont(x, y + gap * i, colour, WordFont(font), "%.*s", lines[i].length,
                       lines[i].start);
}
