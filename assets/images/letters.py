# SPDX-License-Identifier: MIT
"""The game's own lettering: a rounded stroke alphabet, only the letters the pictures need.

Glyphs sit on a box 100 units high (capitals 0..100, lower case from 32), drawn as thick
round-capped strokes so the same paths give the logo, the boost label and the level-up flash.
"""

# name: (advance width, path data)
GLYPHS = {
    "Z": (66, "M2,4 H62 L4,96 H66"),
    "e": (60, "M8,66 H56 C56,44 46,32 32,32 C16,32 6,46 6,66 C6,86 18,100 34,100 C44,100 51,96 56,89"),
    "n": (60, "M8,32 V100 M8,60 C8,42 20,32 33,32 C47,32 55,41 55,57 V100"),
    "t": (48, "M20,6 V84 C20,95 26,100 35,100 C40,100 44,99 47,97 M4,34 H44"),
    "a": (60, "M52,34 V100 M52,66 C52,46 42,32 29,32 C15,32 6,48 6,66 C6,85 15,100 29,100 C42,100 52,87 52,66"),
    "r": (46, "M8,32 V100 M8,64 C8,44 20,32 36,32 C40,32 44,33 46,35"),
    "i": (16, "M8,38 V100 M8,10 L8,10.5"),
    "\u0131": (16, "M8,38 V100"),  # dotless i: the logo puts its amoeba there
    "s": (52, "M46,41 C41,35 34,32 26,32 C15,32 8,38 8,48 C8,58 17,62 28,64 C40,66 48,71 48,82 C48,94 39,100 26,100 C16,100 9,97 4,90"),
    "B": (62, "M8,2 V98 M8,2 H33 C48,2 55,11 55,25 C55,39 47,48 33,48 H8 M33,48 C51,48 60,59 60,73 C60,89 50,98 33,98 H8"),
    "O": (66, "M33,2 C53,2 63,23 63,50 C63,77 53,98 33,98 C13,98 3,77 3,50 C3,23 13,2 33,2 Z"),
    "S": (60, "M54,17 C48,7 40,2 30,2 C16,2 7,10 7,25 C7,40 20,45 32,49 C46,53 57,60 57,75 C57,91 46,98 30,98 C18,98 8,93 3,82"),
    "T": (60, "M0,4 H60 M30,4 V98"),
    "!": (20, "M10,4 V64 M10,94 L10,94.5"),
    "L": (54, "M8,2 V96 H52"),
    "V": (64, "M2,4 L32,96 L62,4"),
    "U": (64, "M6,2 V62 C6,87 16,98 32,98 C48,98 58,87 58,62 V2"),
    "P": (60, "M8,98 V2 H34 C50,2 58,13 58,29 C58,45 50,56 34,56 H8"),
    " ": (30, ""),
}


def word_width(text, track=12):
    return sum(GLYPHS[c][0] for c in text) + track * (len(text) - 1)


def word_paths(text, x, y, scale, track=12):
    """Path data of every glyph of text, placed with its box's top-left at (x, y)."""
    out = []
    cx = 0.0
    for c in text:
        adv, d = GLYPHS[c]
        if d:
            out.append((x + cx * scale, y, d))
        cx += adv + track
    return out


def draw_word(svg, text, x, y, scale, layers, track=12):
    """Draws text as stacked strokes. layers: list of (stroke paint, width in units, dx, dy, opacity)."""
    glyphs = word_paths(text, x, y, scale, track)
    for paint, width, dx, dy, op in layers:
        svg.open("g", fill="none", stroke=paint, stroke_width=width, stroke_linecap="round",
                 stroke_linejoin="round", opacity=op)
        for gx, gy, d in glyphs:
            svg.add(f'<path transform="translate({gx + dx:.2f} {gy + dy:.2f}) scale({scale})" d="{d}"/>')
        svg.close()
