# SPDX-License-Identifier: MIT
"""Balloons, signs, panel cells, the logo and the window icon."""

import math
import random

from letters import draw_word, word_width
from svgkit import Svg, blob_path, rgb

INK = (28, 40, 62)  # the outline colour every drawn sign shares
CREAM = (252, 250, 242)


def _balloon_body(s, x0, y0, x1, y1, r, tail, edge, fill_top, fill_bottom, op=0.95):
    """A rounded box with a tail ((ax, ay) tip and its base span on the box edge)."""
    (bx0, bx1), (tx, ty) = tail
    ytop = y0 if ty < y0 else y1
    d = (f"M{x0 + r},{y0} "
         + (f"H{bx0} L{tx},{ty} L{bx1},{y0} " if ytop == y0 else "")
         + f"H{x1 - r} Q{x1},{y0} {x1},{y0 + r} V{y1 - r} Q{x1},{y1} {x1 - r},{y1} "
         + (f"H{bx1} L{tx},{ty} L{bx0},{y1} " if ytop == y1 else "")
         + f"H{x0 + r} Q{x0},{y1} {x0},{y1 - r} V{y0 + r} Q{x0},{y0} {x0 + r},{y0} Z")
    # soft drop shadow, then the body, then the edge
    s.path(d, fill=(0, 0, 0), opacity=0.28, transform="translate(3 4)")
    paint = s.lin([(0, fill_top), (1, fill_bottom)], 0, y0, 0, y1)
    s.path(d, fill=paint, opacity=op)
    s.path(d, stroke=edge, stroke_width=3, stroke_linejoin="round")
    return d


def dialogue_balloon(tail_x, tail_tip, edge, line):
    """The 640-wide dialogue box, drawn at (0, 340) in the story and (0, 325) in the lectures;
    in both the first line of text starts 25 px down, so the box and its inner line end above
    that, and the tail is short."""
    s = Svg(640, 140)
    _balloon_body(s, 8, 12, 632, 134, 22, ((tail_x - 24, tail_x + 4), tail_tip), edge, (255, 255, 253),
                  (240, 243, 247), op=0.98)
    s.el("rect", x=16, y=19, width=608, height=107, rx=16, fill="none", stroke=rgb(line), stroke_width=1.5,
         opacity=0.9)
    # a little trail of colonies in the corner, clear of the text (also when mirrored)
    for cx, cy, r in ((612, 112, 4), (601, 118, 2.8), (592, 121, 1.8)):
        s.circle(cx, cy, r, line)
    return s


def hukidasi2():
    # the guests and the professor: a cool blue edge
    return dialogue_balloon(118, (74, 0), (56, 86, 130), (160, 186, 214))


def hukidasi3():
    # the assistant: a warm rose edge
    return dialogue_balloon(402, (380, 0), (150, 70, 100), (228, 178, 196))


def hukidasi4():
    """A light notice card, no tail: the story box of the title (first line 15 px down) and the
    defeat page's tips (20 px down); the inner line stays clear above both."""
    s = Svg(640, 115)
    paint = s.lin([(0, (255, 253, 246)), (1, (238, 236, 226))], 0, 4, 0, 110)
    s.el("rect", x=11, y=7, width=624, height=106, rx=14, fill="#000", opacity=0.28)
    s.el("rect", x=8, y=4, width=624, height=104, rx=14, fill=paint, opacity=0.95)
    s.el("rect", x=8, y=4, width=624, height=104, rx=14, fill="none", stroke=rgb((176, 120, 60)),
         stroke_width=3)
    s.el("rect", x=15, y=9, width=610, height=92, rx=9, fill="none", stroke=rgb((214, 176, 120)),
         stroke_width=1.2)
    for cx in (28, 612):
        for cy in (24, 88):
            s.path(f"M{cx},{cy - 6} L{cx + 5},{cy} L{cx},{cy + 6} L{cx - 5},{cy} Z", fill=(214, 150, 70))
    return s


def hukidasi():
    """The small balloon: over the assistant on the play screen and the story's exclamation.
    Dark, because what is printed on it is light: the bacteria count (light grey, over its
    upper right on the play screen) and the story's orange words."""
    s = Svg(200, 80)
    # the top edge as high as the canvas allows: the count's digits start 3 px down
    _balloon_body(s, 5, 1.5, 192, 60, 20, ((92, 122), (118, 78)), (176, 208, 240), (44, 62, 100),
                  (22, 30, 56), op=0.96)
    s.path("M17,12 Q21,7 29,6", stroke=(255, 255, 255), stroke_width=3, stroke_linecap="round", opacity=0.7)
    return s


def boost_label():
    """The boost lettering, laid over the small balloon in its lower half (the population
    number is printed over the balloon's upper right)."""
    s = Svg(200, 60)
    scale = 0.27
    w = word_width("BOOST!!", 8) * scale
    x = (200 - w) / 2 - 4
    y = 24
    fill = s.lin([(0, (255, 250, 140)), (0.5, (255, 170, 30)), (1, (230, 60, 30))], 0, 0, 0, 100)
    draw_word(s, "BOOST!!", x, y, scale, [
        (rgb((60, 20, 10)), 40, 1, 2, 0.5),
        (rgb((60, 20, 10)), 36, 0, 0, 1),
        (fill, 20, 0, 0, 1),
        ("#ffffff", 5, -0.8, -1.2, 0.7),
    ], track=8)
    # speed streaks either side
    for yy, ln in ((30, 10), (38, 16), (46, 10)):
        s.line(x - 22, yy, x - 22 + ln, yy, (240, 110, 40), 2.5, stroke_linecap="round")
        s.line(x + w + 22 - ln, yy, x + w + 22, yy, (240, 110, 40), 2.5, stroke_linecap="round")
    return s


def timer_cells():
    """A stopwatch whose hand turns a further eighth of a turn in each cell."""
    s = Svg(192, 24)
    for k in range(8):
        ox = 24 * k
        cx, cy = ox + 12, 13
        s.rect(ox + 10, 0.5, 4, 3, (200, 205, 215), stroke="#1c283e", stroke_width=1)
        face = s.rad([(0, (255, 255, 255)), (1, (214, 228, 236))], cx - 2, cy - 3, 11)
        s.circle(cx, cy, 10, face, stroke=rgb((28, 40, 62)), stroke_width=2)
        s.circle(cx, cy, 8, "none", stroke=rgb((240, 190, 60)), stroke_width=1.2)
        for t in range(4):
            a = math.radians(90 * t)
            s.line(cx + 6 * math.cos(a), cy + 6 * math.sin(a), cx + 7.6 * math.cos(a), cy + 7.6 * math.sin(a),
                   (28, 40, 62), 1.2)
        a = math.radians(-90 + 45 * k)
        # the swept part of the face, so the turn reads at a glance
        if k > 0:
            large = 1 if k > 4 else 0
            ex, ey = cx + 7 * math.cos(a), cy + 7 * math.sin(a)
            s.path(f"M{cx},{cy} L{cx},{cy - 7} A7,7 0 {large} 1 {ex:.2f},{ey:.2f} Z", fill=(120, 200, 240),
                   opacity=0.55)
        s.line(cx, cy, cx + 7 * math.cos(a), cy + 7 * math.sin(a), (200, 40, 40), 2, stroke_linecap="round")
        s.circle(cx, cy, 1.6, (28, 40, 62))
    return s


HEART = "M0,-5 C-2,-11 -11,-11 -11,-3 C-11,4 -4,8 0,12 C4,8 11,4 11,-3 C11,-11 2,-11 0,-5 Z"


def heart_cells():
    s = Svg(96, 32)
    for k, sc in enumerate((1.0, 1.16, 1.06)):
        cx, cy = 32 * k + 16, 15.5
        paint = s.rad([(0, (255, 150, 160)), (0.6, (230, 40, 60)), (1, (160, 10, 30))], -3, -4, 14)
        s.open("g", transform=f"translate({cx} {cy}) scale({sc})")
        s.path(HEART, fill=paint, stroke=(60, 10, 20), stroke_width=1.6, stroke_linejoin="round")
        s.path("M-7,-5 C-7,-8 -4,-9 -2,-7", stroke=(255, 255, 255), stroke_width=1.6, stroke_linecap="round",
               opacity=0.85)
        s.close()
        if k == 1:
            for side in (-1, 1):
                s.path(f"M{cx + side * 14},{cy - 9} l{side * 2},{-3}", stroke=(255, 170, 180), stroke_width=1.4,
                       stroke_linecap="round")
    return s


def lvup_cells():
    """Four frames of a level-up flash: chevrons climbing over the lettering, looping."""
    s = Svg(128, 62)
    fill = s.lin([(0, (255, 255, 210)), (0.5, (130, 255, 170)), (1, (20, 170, 120))], 0, 0, 0, 100)
    for k in range(4):
        ox = 32 * k
        s.open("g", clip_path=s.clip(f'<rect x="{ox}" y="0" width="32" height="62"/>'))
        s.glow(ox + 16, 40, 15, (140, 255, 190), 0.3 + 0.12 * (k % 2))
        # three chevrons 10 px apart, moved up 2.5 px a frame: the fourth frame meets the first
        for j in range(4):
            cy = 24 - 9 * j - 2.25 * k
            if cy < 2:
                continue
            op = min(1.0, (cy - 1) / 12)
            s.path(f"M{ox + 7},{cy + 6} L{ox + 16},{cy - 2} L{ox + 25},{cy + 6}", stroke=(255, 220, 60),
                   stroke_width=4, stroke_linecap="round", stroke_linejoin="round", opacity=round(op, 2))
            s.path(f"M{ox + 7},{cy + 6} L{ox + 16},{cy - 2} L{ox + 25},{cy + 6}", stroke=(255, 255, 220),
                   stroke_width=1.5, stroke_linecap="round", stroke_linejoin="round", opacity=round(op, 2))
        draw_word(s, "LV", ox + 4.5, 26, 0.16, [(rgb(INK), 34, 0, 0, 1), (fill, 18, 0, 0, 1)], track=4)
        draw_word(s, "UP", ox + 4.5, 44, 0.16, [(rgb(INK), 34, 0, 0, 1), (fill, 18, 0, 0, 1)], track=4)
        sx, sy = ((5, 14), (27, 22), (6, 36), (26, 8))[k]
        s.path(f"M{ox + sx},{sy - 4} L{ox + sx + 1},{sy - 1} L{ox + sx + 4},{sy} L{ox + sx + 1},{sy + 1} "
               f"L{ox + sx},{sy + 4} L{ox + sx - 1},{sy + 1} L{ox + sx - 4},{sy} L{ox + sx - 1},{sy - 1} Z",
               fill=(255, 255, 220))
        s.close()
    return s


# --- logo and icon ----------------------------------------------------------

def _dish(s, cx, cy, rx, ry, seed):
    """A glass culture dish seen at a slant, with a few bacteria of the game's three colours."""
    s.ellipse(cx + 4, cy + 8, rx, ry, "#000", opacity=0.25, filter=s.blur(4))
    glass = s.rad([(0, (230, 250, 250), 0.95), (0.75, (170, 225, 230), 0.9), (1, (90, 150, 170), 0.95)],
                  cx, cy - ry * 0.3, rx, sy=ry / rx)
    s.ellipse(cx, cy, rx, ry, glass)
    agar = s.rad([(0, (250, 246, 190)), (1, (226, 214, 140))], cx, cy, rx * 0.9, sy=ry / rx)
    s.ellipse(cx, cy + ry * 0.06, rx * 0.9, ry * 0.84, agar)
    s.seed(seed)
    cols = [(60, 190, 80), (220, 60, 60), (60, 90, 220)]
    for i in range(34):
        a = s.r(0, 6.283)
        d = math.sqrt(s.r(0.05, 1)) * 0.82
        x, y = cx + rx * d * math.cos(a), cy + ry * d * math.sin(a)
        s.circle(round(x, 1), round(y, 1), 2.2, cols[i % 3], opacity=0.9)
    s.ellipse(cx, cy, rx, ry, "none", stroke=rgb((60, 110, 140)), stroke_width=3)
    s.ellipse(cx, cy - 2, rx - 5, ry - 4, "none", stroke="#ffffff", stroke_width=2, opacity=0.7)
    s.path(f"M{cx - rx * 0.7:.1f},{cy - ry * 0.45:.1f} Q{cx - rx * 0.2:.1f},{cy - ry * 0.95:.1f} "
           f"{cx + rx * 0.4:.1f},{cy - ry * 0.8:.1f}", stroke="#ffffff", stroke_width=4, stroke_linecap="round",
           opacity=0.6)


def _amoeba(s, cx, cy, r, seed):
    rng = random.Random(seed)
    d = blob_path(cx, cy, r, r * 0.16, 14, rng)
    body = s.rad([(0, (210, 255, 230), 0.95), (0.7, (110, 220, 170), 0.9), (1, (40, 150, 120), 0.95)],
                 cx - r * 0.3, cy - r * 0.3, r * 1.3)
    s.path(d, fill=body, stroke=(20, 90, 80), stroke_width=max(1.5, r * 0.08))
    s.circle(cx + r * 0.15, cy + r * 0.1, r * 0.28, (40, 140, 120), opacity=0.8)
    s.circle(cx - r * 0.35, cy - r * 0.35, r * 0.14, "#ffffff", opacity=0.8)


# Ends left of the assistant's face at (440, 90) on the title.
LOGO_W, LOGO_H = 392, 160
LOGO_FACE = [(0, (255, 255, 236)), (0.35, (196, 250, 130)), (0.7, (44, 196, 156)), (1, (18, 118, 140))]


def _logo_dish(s, cx, cy, rx, ry):
    """The glass rim of a culture dish the title floats over."""
    s.ellipse(cx + 3, cy + 7, rx, ry, "#000", opacity=0.3, filter=s.blur(4))
    s.ellipse(cx, cy, rx, ry, s.rad([(0, (200, 250, 240), 0.75), (0.8, (120, 210, 210), 0.7),
                                     (1, (60, 140, 170), 0.9)], cx, cy - ry * 0.4, rx, sy=ry / rx))
    s.ellipse(cx, cy + ry * 0.08, rx * 0.92, ry * 0.82,
              s.rad([(0, (255, 250, 205), 0.9), (1, (236, 222, 150), 0.9)], cx, cy, rx * 0.92, sy=ry / rx))
    s.ellipse(cx, cy, rx, ry, "none", stroke=rgb((24, 60, 90)), stroke_width=3)
    s.ellipse(cx, cy - 2, rx - 6, ry - 5, "none", stroke="#ffffff", stroke_width=2, opacity=0.75)


def logo():
    s = Svg(LOGO_W, LOGO_H)
    cx = LOGO_W / 2
    _logo_dish(s, cx, 104, cx - 10, 47)
    s.seed(12)
    cols = [(60, 190, 80), (220, 60, 60), (60, 90, 220)]
    for i in range(26):
        a = s.r(0, 6.283)
        d = math.sqrt(s.r(0.1, 1)) * 0.86
        s.circle(round(cx + 171 * d * math.cos(a), 1), round(108 + 38 * d * math.sin(a), 1), 2.4, cols[i % 3],
                 opacity=0.85)
    word = "Zentar\u0131s"
    scale, track = 0.72, 9
    w = word_width(word, track) * scale
    x, y = (LOGO_W - w) / 2, 24
    face = s.lin(LOGO_FACE, 0, 0, 0, 100)
    draw_word(s, word, x, y, scale, [
        ("#000000", 42, 3, 6, 0.35),
        (rgb((14, 30, 60)), 36, 0, 0, 1),
        (rgb((255, 255, 255)), 25, 0, 0, 1),
        (face, 17, 0, 0, 1),
        ("#ffffff", 4, -1.2, -2.2, 0.85),
    ], track=track)
    # the dot of the i is a little amoeba
    ix = x + (word_width(word[:6], track) + track) * scale + 8 * scale
    _amoeba(s, ix, y + 5, 15, 5)
    return s


def icon():
    s = Svg(64, 64)
    bg = s.rad([(0, (60, 140, 170)), (1, (14, 40, 70))], 26, 22, 44)
    s.el("rect", x=1, y=1, width=62, height=62, rx=12, fill=bg)
    _dish(s, 32, 36, 27, 21, 3)
    face = s.lin(LOGO_FACE, 0, 0, 0, 100)
    draw_word(s, "Z", 14, 6, 0.42, [(rgb((14, 30, 60)), 34, 0, 0, 1), ("#ffffff", 24, 0, 0, 1),
                                    (face, 16, 0, 0, 1)])
    _amoeba(s, 49, 46, 7, 2)
    return s
