// SPDX-License-Identifier: MIT
// The web build's canvas held to the native runner's frames: a frame the page read back
// (RGBA, base64) compared with the runner's --shot PNG, pixel for pixel outside the boxes of
// the texts its --texts lists and within a small tolerance inside them.
#pragma once

#include "support/browser.h"
#include "support/test_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zt {

// Inside the boxes of the texts drawn, a channel may differ by this much: the pages draw text
// from glyph atlases made by the window's own text code, and measured 0 on every frame here;
// the margin only keeps an atlas made by another FreeType build from failing a test for an
// invisible difference.
constexpr int TextTolerance = 8;

struct TextBox {
    int x0, y0, x1, y1;
};

// Where a drawn text may have ink: its top-left less the outline, wide enough for its
// characters at the widest advance the face has, and the outline and bold spill. `texts` is
// a --texts file's contents.
std::vector<TextBox> TextBoxes(const std::string& texts);

struct Comparison {
    int outside = 0; // pixels that differ outside the text boxes
    int inside = 0;  // pixels that differ inside them
    int worstInside = 0;
};

// The runner's PNG against the page's 640x480 RGBA.
Comparison CompareFrame(const std::string& png, const std::vector<uint8_t>& rgba,
                        const std::vector<TextBox>& boxes);

// The runner playing the replay file in `dir` (given its media): after each turn N of `turns`
// (ascending) its frame dir/shotN.png, texts dir/textsN and state dir/dumpN.json. `extra`:
// more of its options. Returns its exit code.
int RunnerFrames(const TempDir& dir, const std::string& replay, const std::vector<int>& turns,
                 const std::vector<std::string>& extra = {});

// A watch page on its virtual clock (opened with ?test and started) stepped on to just after
// `turn`, its canvas compared with the runner's frame of that turn in `dir`. Throws when the
// page cannot get there.
Comparison PageAgainstRunner(Browser& browser, const TempDir& dir, int turn);

} // namespace zt
