# SPDX-License-Identifier: MIT
"""The four screen backgrounds: title, play screen, setup/lectures and ranking."""

import math
import random

from svgkit import Svg, blob_path, mix, rgb

W, H = 640, 480
BACTERIA = [(70, 200, 90), (230, 70, 70), (70, 110, 235)]


def _sky(s, top, bottom, y0=0, y1=H):
    s.rect(0, 0, W, H, s.lin([(0, top), (1, bottom)], 0, y0, 0, y1))


def _hexgrid(s, size, col, op, clip=None):
    """A faint honeycomb, the motif of the culture plates."""
    hx = size * math.sqrt(3)
    s.open("g", fill="none", stroke=rgb(col), stroke_width=1, opacity=op, clip_path=clip)
    row = 0
    y = -size
    while y < H + size:
        x = -hx + (hx / 2 if row % 2 else 0)
        while x < W + hx:
            pts = " ".join(
                f"{x + size * math.cos(math.radians(60 * k + 30)):.1f},{y + size * math.sin(math.radians(60 * k + 30)):.1f}"
                for k in range(6))
            s.add(f'<polygon points="{pts}"/>')
            x += hx
        y += size * 1.5
        row += 1
    s.close()


def _floating_cells(s, n, area, rmin, rmax, op, seed, blur=None):
    s.seed(seed)
    x0, y0, x1, y1 = area
    f = s.blur(blur) if blur else None
    s.open("g", filter=f)
    for i in range(n):
        x, y, r = s.r(x0, x1), s.r(y0, y1), s.r(rmin, rmax)
        c = BACTERIA[i % 3]
        paint = s.rad([(0, mix(c, (255, 255, 255), 0.6), op), (0.7, c, op * 0.8), (1, c, op * 0.2)],
                      x - r * 0.3, y - r * 0.3, r * 1.2)
        s.circle(round(x, 1), round(y, 1), round(r, 1), paint)
    s.close()


def _flask(s, x, y, h, col, op=1.0):
    """An Erlenmeyer flask with coloured liquid, its base centred at (x, y)."""
    w = h * 0.8
    neck = h * 0.16
    d = (f"M{x - neck / 2},{y - h} V{y - h * 0.62} L{x - w / 2},{y - h * 0.05} Q{x - w / 2},{y} {x - w / 2 + 4},{y} "
         f"H{x + w / 2 - 4} Q{x + w / 2},{y} {x + w / 2},{y - h * 0.05} L{x + neck / 2},{y - h * 0.62} V{y - h} Z")
    s.path(d, fill=(200, 235, 245), opacity=0.25 * op, stroke=(200, 240, 250), stroke_width=1.5)
    lvl = y - h * 0.35
    s.path(f"M{x - w / 2 + h * 0.2},{lvl} H{x + w / 2 - h * 0.2} "
           f"L{x + w / 2},{y - h * 0.05} Q{x + w / 2},{y} {x + w / 2 - 4},{y} H{x - w / 2 + 4} "
           f"Q{x - w / 2},{y} {x - w / 2},{y - h * 0.05} Z", fill=col, opacity=0.75 * op)
    s.rect(x - neck / 2 - 2, y - h - 3, neck + 4, 4, (220, 240, 250), opacity=0.6 * op)
    s.line(x - w / 2 + 5, y - 6, x - neck / 2 + 1, y - h * 0.58, (255, 255, 255), 1.5, opacity=0.5 * op)


def _tube_rack(s, x, y, n, op=1.0):
    for i in range(n):
        tx = x + i * 12
        c = BACTERIA[i % 3]
        s.rect(tx, y - 50, 8, 50, (210, 240, 250), opacity=0.25 * op, rx=4, stroke=rgb((200, 240, 250)),
               stroke_width=1)
        s.rect(tx + 1, y - 28, 6, 27, c, opacity=0.7 * op, rx=3)
    s.rect(x - 6, y - 20, n * 12 + 8, 6, (140, 150, 165), opacity=op)
    s.rect(x - 6, y - 2, n * 12 + 8, 6, (120, 130, 145), opacity=op)


def _microscope(s, x, y, sc, col, op=1.0):
    """A microscope silhouette standing on (x, y), facing left."""
    s.open("g", transform=f"translate({x} {y}) scale({sc})", opacity=op, fill=rgb(col))
    s.add('<path d="M-60,0 H60 V-14 H-60 Z"/>')  # foot
    s.add('<path d="M20,-14 C40,-60 44,-110 20,-150 L6,-142 C26,-108 22,-64 4,-14 Z"/>')  # arm
    s.add('<path d="M-40,-70 H30 V-60 H-40 Z"/>')  # stage
    s.add('<path d="M-14,-120 L4,-190 L22,-184 L4,-114 Z"/>')  # tube
    s.add('<path d="M-2,-188 L10,-222 L26,-216 L16,-184 Z"/>')  # eyepiece
    s.add('<path d="M-18,-118 H10 V-100 H-18 Z"/>')  # nosepiece
    s.add('<path d="M-10,-100 H0 V-80 H-10 Z"/>')  # objective
    s.add('<circle cx="26" cy="-90" r="10"/>')  # knob
    s.close()


# --- title -------------------------------------------------------------------

def title():
    s = Svg(W, H)
    _sky(s, (8, 26, 46), (16, 58, 76))
    # the back wall of the laboratory: shelves of glassware, softly out of focus
    f = s.blur(2.2)
    s.open("g", filter=f)
    for sy in (150, 262):
        s.rect(0, sy, W, 6, (60, 100, 120), opacity=0.55)
    s.seed(4)
    for sy in (150, 262):
        x = 8
        while x < W - 20:
            if 170 < x < 470 and sy == 262:
                x += 30
                continue
            k = int(s.r(0, 3))
            if k == 0:
                _flask(s, x + 14, sy, s.r(34, 52), BACTERIA[int(s.r(0, 3))], 0.6)
                x += 46
            elif k == 1:
                _tube_rack(s, x + 6, sy, 4, 0.6)
                x += 60
            else:
                hgt = s.r(30, 60)
                s.rect(x, sy - hgt, 26, hgt, (70, 110, 130), opacity=0.45, rx=3)
                x += 34
    s.close()
    # a large culture dish glowing behind the logo and menu
    s.glow(320, 210, 330, (60, 200, 210), 0.45, sy=0.8)
    for i, r in enumerate((300, 284, 190)):
        s.ellipse(320, 232, r, r * 0.72, "none", stroke=rgb((140, 230, 235)), stroke_width=3 - i * 0.8,
                  opacity=0.28 - i * 0.05)
    s.ellipse(320, 232, 284, 284 * 0.72, s.rad([(0, (40, 110, 120), 0.0), (0.8, (40, 120, 130), 0.12),
                                                 (1, (120, 220, 230), 0.22)], 320, 232, 284, sy=0.72))
    _hexgrid(s, 26, (120, 220, 230), 0.06)
    # colonies drifting in the dish, thicker towards the edges so the centre stays calm
    _floating_cells(s, 26, (0, 0, W, H), 6, 18, 0.35, 7, blur=3)
    _floating_cells(s, 16, (0, 300, W, H), 3, 7, 0.7, 8)
    s.seed(9)
    for i in range(40):
        a = s.r(0, 6.283)
        rr = s.r(230, 300)
        x, y = 320 + rr * math.cos(a), 232 + rr * 0.72 * math.sin(a)
        s.circle(round(x, 1), round(y, 1), round(s.r(2, 4), 1), BACTERIA[i % 3], opacity=0.55)
    # light shafts from the ceiling
    s.open("g", opacity=0.10, filter=s.blur(6))
    for x0 in (120, 300, 470):
        s.poly([(x0, -10), (x0 + 60, -10), (x0 + 140, H), (x0 - 20, H)], (200, 255, 255))
    s.close()
    # the menu's plate: a slightly darker, calm band behind the labels
    s.el("rect", x=180, y=238, width=280, height=196, rx=24,
         fill=s.lin([(0, (6, 24, 36), 0.0), (0.15, (6, 24, 36), 0.35), (0.85, (6, 24, 36), 0.35),
                     (1, (6, 24, 36), 0.0)], 0, 238, 0, 434), filter=s.blur(8))
    # a lab bench across the bottom
    s.rect(0, 440, W, 40, s.lin([(0, (40, 70, 90)), (1, (14, 30, 44))], 0, 440, 0, 480))
    s.rect(0, 438, W, 3, (120, 190, 200), opacity=0.6)
    s.vignette(0.6)
    return s


# --- play screen ---------------------------------------------------------------

def play():
    """The stage of a microscope seen from above: the dish is laid over its aperture."""
    s = Svg(W, H)
    plate = s.lin([(0, (56, 66, 84)), (0.5, (44, 52, 68)), (1, (34, 40, 54))], 0, 0, W, H)
    s.rect(0, 0, W, H, plate)
    # brushed metal
    s.seed(21)
    s.open("g", opacity=0.04)
    for i in range(90):
        y = s.r(0, H)
        s.line(0, round(y, 1), W, round(y + s.r(-6, 6), 1), (255, 255, 255) if i % 2 else (0, 0, 0), s.r(0.5, 1.5))
    s.close()
    # engraved grid and scales (the stage's vernier)
    s.open("g", stroke=rgb((150, 170, 200)), opacity=0.12, stroke_width=1)
    for x in range(0, W + 1, 40):
        s.add(f'<line x1="{x}" y1="0" x2="{x}" y2="{H}"/>')
    for y in range(0, H + 1, 40):
        s.add(f'<line x1="0" y1="{y}" x2="{W}" y2="{y}"/>')
    s.close()
    s.open("g", stroke=rgb((190, 210, 230)), opacity=0.35)
    for i, x in enumerate(range(200, 421, 5)):
        h = 8 if i % 10 == 0 else (5 if i % 5 == 0 else 3)
        s.add(f'<line x1="{x}" y1="{H - 2}" x2="{x}" y2="{H - 2 - h}" stroke-width="1"/>')
    for i, y in enumerate(range(120, 361, 5)):
        h = 8 if i % 10 == 0 else (5 if i % 5 == 0 else 3)
        s.add(f'<line x1="{W - 2}" y1="{y}" x2="{W - 2 - h}" y2="{y}" stroke-width="1"/>')
    s.close()
    # the panels: calm darker plates for the figures at each side
    for x0, x1 in ((0, 196), (416, 640)):
        s.el("rect", x=x0 + 2, y=6, width=x1 - x0 - 4, height=H - 12, rx=12,
             fill=rgb((16, 20, 30)), opacity=0.28)
    # the aperture ring: light from the condenser spills round the dish
    s.circle(310, 240, 250, s.rad([(0.78, (150, 230, 255), 0.0), (0.84, (150, 230, 255), 0.35),
                                    (0.9, (90, 160, 220), 0.18), (1, (40, 80, 140), 0.0)], 310, 240, 250))
    s.circle(310, 240, 222, "none", stroke=rgb((20, 26, 36)), stroke_width=10, opacity=0.9)
    s.circle(310, 240, 228, "none", stroke=rgb((120, 140, 170)), stroke_width=2, opacity=0.7)
    # a ring of calibration ticks around the aperture
    s.open("g", stroke=rgb((170, 200, 230)), opacity=0.5, stroke_width=1.2)
    for k in range(72):
        a = math.radians(k * 5)
        r0, r1 = 234, 240 if k % 3 else 246
        s.add(f'<line x1="{310 + r0 * math.cos(a):.1f}" y1="{240 + r0 * math.sin(a):.1f}" '
              f'x2="{310 + r1 * math.cos(a):.1f}" y2="{240 + r1 * math.sin(a):.1f}"/>')
    s.close()
    # screws in the corners
    for x, y in ((16, 16), (624, 16), (16, 464), (624, 464)):
        s.circle(x, y, 6, (110, 120, 140), stroke=rgb((30, 36, 48)), stroke_width=1.5)
        s.line(x - 4, y - 4, x + 4, y + 4, (40, 46, 60), 1.5)
    s.vignette(0.45)
    return s


# --- setup and lectures --------------------------------------------------------

def _schematic_cell(s, cx, cy, r, seed, op):
    d = blob_path(cx, cy, r, r * 0.15, 12, random.Random(seed))
    s.path(d, stroke=(120, 200, 230), stroke_width=1.5, opacity=op, stroke_dasharray="6 4")
    s.circle(cx + r * 0.2, cy, r * 0.3, "none", stroke=rgb((120, 200, 230)), stroke_width=1.2, opacity=op)
    s.line(cx + r * 0.9, cy - r * 0.6, cx + r * 1.5, cy - r * 1.1, (120, 200, 230), 1, opacity=op)
    s.line(cx + r * 1.5, cy - r * 1.1, cx + r * 2.2, cy - r * 1.1, (120, 200, 230), 1, opacity=op)


def setup():
    """A calm blueprint of the culture: light text and frames sit over it."""
    s = Svg(W, H)
    _sky(s, (18, 34, 58), (10, 20, 38))
    s.glow(330, 200, 360, (40, 90, 140), 0.5, sy=0.75)
    s.open("g", stroke=rgb((110, 170, 220)), stroke_width=1, opacity=0.10)
    for x in range(0, W + 1, 20):
        s.add(f'<line x1="{x}" y1="0" x2="{x}" y2="{H}"/>')
    for y in range(0, H + 1, 20):
        s.add(f'<line x1="0" y1="{y}" x2="{W}" y2="{y}"/>')
    s.close()
    s.open("g", stroke=rgb((110, 170, 220)), stroke_width=1, opacity=0.16)
    for x in range(0, W + 1, 100):
        s.add(f'<line x1="{x}" y1="0" x2="{x}" y2="{H}"/>')
    for y in range(0, H + 1, 100):
        s.add(f'<line x1="0" y1="{y}" x2="{W}" y2="{y}"/>')
    s.close()
    # faint diagrams: an amoeba cross-section and the dish, like notes on a drafting sheet
    _schematic_cell(s, 520, 120, 50, 3, 0.22)
    _schematic_cell(s, 140, 380, 36, 6, 0.18)
    s.circle(560, 380, 70, "none", stroke=rgb((120, 200, 230)), stroke_width=1.2, opacity=0.16)
    s.circle(560, 380, 62, "none", stroke=rgb((120, 200, 230)), stroke_width=1, opacity=0.12,
             stroke_dasharray="3 5")
    s.path("M60,70 Q110,30 170,60 T280,60", stroke=(120, 200, 230), stroke_width=1.2, opacity=0.14)
    s.vignette(0.5)
    return s


# --- ranking -------------------------------------------------------------------

def _laurel(s, cx, cy, r, col, op):
    for side in (-1, 1):
        for k in range(9):
            a = math.radians(100 + k * 16)
            x = cx - side * r * math.cos(a)
            y = cy + r * math.sin(a)
            rot = -side * (math.degrees(a) + 90)
            s.ellipse(round(x, 1), round(y, 1), 7, 16, col, opacity=op, transform=f"rotate({rot:.1f} {x:.1f} {y:.1f})")


def rank():
    s = Svg(W, H)
    _sky(s, (26, 16, 44), (8, 8, 22))
    # spotlights from above
    s.open("g", filter=s.blur(10), opacity=0.13)
    s.poly([(120, -10), (170, -10), (300, H), (60, H)], (200, 170, 255))
    s.poly([(470, -10), (520, -10), (580, H), (340, H)], (255, 200, 150))
    s.close()
    # a trophy watermark
    s.open("g", opacity=0.09, fill=rgb((255, 220, 150)))
    s.add('<path d="M270,150 H370 V200 C370,250 345,272 320,276 C295,272 270,250 270,200 Z"/>')
    s.add('<path d="M270,165 C238,165 236,215 274,225 M370,165 C402,165 404,215 366,225" fill="none" '
          'stroke="#ffdc96" stroke-width="8"/>')
    s.add('<rect x="312" y="276" width="16" height="40"/><rect x="284" y="316" width="72" height="16" rx="4"/>')
    s.close()
    _laurel(s, 320, 240, 120, (255, 220, 150), 0.07)
    # quiet row bands under the ten rows of the table
    for i in range(10):
        y = 96 + 30 * i
        s.el("rect", x=30, y=y, width=580, height=30, fill="#ffffff", opacity=0.045 if i % 2 == 0 else 0.015)
    s.rect(30, 96, 580, 1, (230, 160, 80), opacity=0.2)
    s.rect(30, 396, 580, 1, (230, 160, 80), opacity=0.2)
    # little stars of glitter in the corners
    s.seed(31)
    for i in range(50):
        x, y = s.r(0, W), s.r(0, H)
        if 30 < x < 610 and 60 < y < 410:
            continue
        rr = s.r(0.6, 1.8)
        s.circle(round(x, 1), round(y, 1), round(rr, 1), (255, 230, 200), opacity=round(s.r(0.3, 0.8), 2))
    s.vignette(0.6)
    return s
