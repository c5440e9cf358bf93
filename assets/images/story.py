# SPDX-License-Identifier: MIT
"""The ten story scenes, in the order the tale visits them.

Figures stand over the middle and the right from y 24 down and the dialogue box covers y 340..480,
so the places are told by their upper halves: skylines, walls, lights and ceilings.
"""

import math

from svgkit import Svg, arc_pts, mix, rgb

W, H = 640, 480


# --- shared pieces -----------------------------------------------------------------

def grad_bg(s, stops, y0=0, y1=H):
    s.rect(0, 0, W, H, s.lin(stops, 0, y0, 0, y1))


def persp_floor(s, y_back, vx, vy, cols, tile=1.0, depth=0.8, op=1.0):
    """A tiled floor from y_back to the bottom edge, vanishing towards (vx, vy).

    tile is the width of a tile at the back line in tens of pixels; depth the ratio of the
    depths of successive rows (nearer 1 gives more, flatter rows)."""
    zb = 10.0
    cam = y_back - vy

    def pt(u, z):
        return vx + u * 30.0 / z, vy + cam * zb / z

    zs = [zb]
    while vy + cam * zb / zs[-1] < H:
        zs.append(zs[-1] * depth)
    unit = tile * 3.33  # world units of one tile: tile * 10 px at the back line
    nx = int((max(vx, W - vx) * zb / 30.0) / unit) + 2
    s.open("g", opacity=op)
    for i in range(len(zs) - 1):
        za, zc = zs[i], zs[i + 1]
        for j in range(-nx, nx):
            u0, u1 = j * unit, (j + 1) * unit
            c = cols[(i + j) % len(cols)]
            s.poly([pt(u0, za), pt(u1, za), pt(u1, zc), pt(u0, zc)], c)
    s.close()


def window_glow(s, x, y, w, h, lit, frame=(60, 40, 30), arch=False):
    if arch:
        d = f"M{x},{y + h} V{y + w / 2} A{w / 2},{w / 2} 0 0 1 {x + w},{y + w / 2} V{y + h} Z"
    else:
        d = f"M{x},{y} H{x + w} V{y + h} H{x} Z"
    s.path(d, fill=s.lin([(0, mix(lit, (255, 255, 255), 0.3)), (1, lit)], 0, y, 0, y + h),
           stroke=frame, stroke_width=2)
    s.line(x + w / 2, y + (w / 2 if arch else 0), x + w / 2, y + h, frame, 1.5)
    s.line(x, y + h * 0.55, x + w, y + h * 0.55, frame, 1.5)


def chandelier(s, cx, cy, sc, glow=True):
    if glow:
        s.glow(cx, cy + 20 * sc, 90 * sc, (255, 220, 150), 0.45)
    s.line(cx, 0, cx, cy, (90, 70, 40), 2 * sc)
    gold = s.lin([(0, (255, 230, 150)), (1, (170, 120, 40))], 0, cy, 0, cy + 40 * sc)
    s.ellipse(cx, cy + 22 * sc, 44 * sc, 10 * sc, "none", stroke=gold, stroke_width=3 * sc)
    s.path(f"M{cx - 44 * sc},{cy + 22 * sc} Q{cx},{cy + 56 * sc} {cx + 44 * sc},{cy + 22 * sc}", stroke=gold,
           stroke_width=2 * sc)
    s.ellipse(cx, cy + 8 * sc, 20 * sc, 5 * sc, "none", stroke=gold, stroke_width=2 * sc)
    for k in range(7):
        a = math.radians(180 / 6 * k)
        x = cx - 44 * sc * math.cos(a)
        y = cy + 22 * sc - 10 * sc * math.sin(a) * 0.2
        s.rect(x - 1.5 * sc, y - 10 * sc, 3 * sc, 10 * sc, (250, 245, 230))
        s.glow(x, y - 13 * sc, 7 * sc, (255, 230, 160), 0.9)
        s.ellipse(x, y - 13 * sc, 1.8 * sc, 3 * sc, (255, 250, 220))
    for k in range(5):
        x = cx - 24 * sc + 12 * sc * k
        s.path(f"M{x},{cy + 28 * sc} l{-2 * sc},{8 * sc} l{2 * sc},{6 * sc} l{2 * sc},{-6 * sc} Z", fill=(230, 245, 255),
               opacity=0.8)


def column(s, x, y0, y1, w, col, shade):
    s.rect(x, y0, w, y1 - y0, s.lin([(0, mix(col, (255, 255, 255), 0.25)), (0.5, col), (1, shade)], x, 0, x + w, 0))
    for k in range(1, 4):
        s.line(x + w * k / 4, y0 + 10, x + w * k / 4, y1 - 10, shade, 1, opacity=0.5)
    s.rect(x - w * 0.15, y0 - 10, w * 1.3, 10, mix(col, (255, 255, 255), 0.2))
    s.rect(x - w * 0.2, y0 - 16, w * 1.4, 6, col)
    s.rect(x - w * 0.15, y1, w * 1.3, 10, col)


def curtain(s, x0, x1, y0, y1, col, folds=6, side=0):
    """A hanging drape; side -1 gathers it to the left, 1 to the right."""
    w = x1 - x0
    stops = []
    for k in range(folds * 2 + 1):
        t = k / (folds * 2)
        stops.append((round(t, 3), mix(col, (0, 0, 0), 0.45) if k % 2 else mix(col, (255, 255, 255), 0.12)))
    paint = s.lin(stops, x0, 0, x1, 0)
    if side == 0:
        s.rect(x0, y0, w, y1 - y0, paint)
    else:
        if side < 0:
            d = f"M{x0},{y0} H{x1} C{x1 - w * 0.1},{y0 + (y1 - y0) * 0.45} {x0 + w * 0.5},{y0 + (y1 - y0) * 0.55} {x0 + w * 0.55},{y1} H{x0} Z"
        else:
            d = f"M{x1},{y0} H{x0} C{x0 + w * 0.1},{y0 + (y1 - y0) * 0.45} {x1 - w * 0.5},{y0 + (y1 - y0) * 0.55} {x1 - w * 0.55},{y1} H{x1} Z"
        s.path(d, fill=paint)


def valance(s, y, col, n=8):
    d = f"M0,0 H{W} V{y}"
    for k in range(n):
        x1 = W - W / n * k
        x0 = W - W / n * (k + 1)
        d += f" Q{(x0 + x1) / 2},{y + 26} {x0},{y}"
    d += " Z"
    s.path(d, fill=s.lin([(0, mix(col, (255, 255, 255), 0.15)), (1, mix(col, (0, 0, 0), 0.3))], 0, 0, 0, y + 26))
    s.path(d, stroke=(220, 180, 90), stroke_width=3, fill="none")


def silhouettes(s, y, x0, x1, n, col, seed, scale=1.0, op=1.0):
    """A crowd seen from behind: heads and shoulders."""
    s.seed(seed)
    s.open("g", opacity=op)
    for i in range(n):
        x = x0 + (x1 - x0) * (i + s.r(0.2, 0.8)) / n
        sc = scale * s.r(0.85, 1.1)
        yy = y + s.r(-6, 6) * scale
        c = mix(col, (255, 255, 255), s.r(0, 0.12))
        s.path(f"M{x - 22 * sc:.1f},{yy + 60 * sc:.1f} C{x - 22 * sc:.1f},{yy + 24 * sc:.1f} {x - 14 * sc:.1f},{yy + 20 * sc:.1f} "
               f"{x:.1f},{yy + 20 * sc:.1f} C{x + 14 * sc:.1f},{yy + 20 * sc:.1f} {x + 22 * sc:.1f},{yy + 24 * sc:.1f} "
               f"{x + 22 * sc:.1f},{yy + 60 * sc:.1f} Z", fill=c)
        s.ellipse(round(x, 1), round(yy + 10 * sc, 1), round(9 * sc, 1), round(11 * sc, 1), c)
    s.close()


def torch(s, x, y, sc=1.0):
    s.glow(x, y - 14 * sc, 70 * sc, (255, 150, 60), 0.55)
    s.path(f"M{x - 6 * sc},{y} L{x + 6 * sc},{y} L{x + 3 * sc},{y + 22 * sc} L{x - 3 * sc},{y + 22 * sc} Z",
           fill=(70, 50, 30))
    s.rect(x - 8 * sc, y - 3 * sc, 16 * sc, 5 * sc, (110, 80, 40))
    s.path(f"M{x},{y - 30 * sc} C{x + 10 * sc},{y - 16 * sc} {x + 8 * sc},{y - 4 * sc} {x},{y - 3 * sc} "
           f"C{x - 8 * sc},{y - 4 * sc} {x - 10 * sc},{y - 16 * sc} {x},{y - 30 * sc} Z", fill=(255, 150, 40))
    s.path(f"M{x},{y - 20 * sc} C{x + 5 * sc},{y - 12 * sc} {x + 4 * sc},{y - 5 * sc} {x},{y - 4 * sc} "
           f"C{x - 4 * sc},{y - 5 * sc} {x - 5 * sc},{y - 12 * sc} {x},{y - 20 * sc} Z", fill=(255, 240, 170))


def stars(s, n, y1, seed, op=0.8):
    s.seed(seed)
    for _ in range(n):
        s.circle(round(s.r(0, W), 1), round(s.r(0, y1), 1), round(s.r(0.5, 1.5), 1), (255, 255, 240),
                 opacity=round(s.r(0.3, op), 2))


def clouds(s, items, col, op):
    f = s.blur(3)
    s.open("g", filter=f, opacity=op, fill=rgb(col))
    for cx, cy, w in items:
        for k in range(5):
            s.add(f'<ellipse cx="{cx + (k - 2) * w * 0.22:.1f}" cy="{cy - (8 if k in (1, 2, 3) else 0) * w / 100:.1f}" '
                  f'rx="{w * 0.2:.1f}" ry="{w * (0.12 if k in (1, 2, 3) else 0.08):.1f}"/>')
    s.close()


def house(s, x, base, w, h, wall, roof, seed, lit=None, timber=False):
    """A narrow town house front with a gable roof, a chimney, flower boxes and a door."""
    s.seed(seed)
    rh = w * 0.55
    dark = mix(wall, (0, 0, 0), 0.6)
    if s.r() < 0.7:
        cx = x + w * s.r(0.15, 0.3) if s.r() < 0.5 else x + w * s.r(0.65, 0.8)
        top = base - h - rh * 0.75
        s.rect(cx - 5, top, 10, rh * 0.6, mix(roof, (120, 110, 100), 0.5))
        s.rect(cx - 7, top - 3, 14, 4, mix(roof, (0, 0, 0), 0.3))
    s.rect(x, base - h, w, h, s.lin([(0, wall), (1, mix(wall, (0, 0, 0), 0.25))], 0, base - h, 0, base))
    s.rect(x + w - 6, base - h, 6, h, (0, 0, 0), opacity=0.12)
    s.poly([(x - 4, base - h), (x + w / 2, base - h - rh), (x + w + 4, base - h)], roof)
    s.poly([(x + w / 2, base - h - rh), (x + w + 4, base - h), (x + w / 2 + 4, base - h)], mix(roof, (0, 0, 0), 0.25))
    s.line(x - 4, base - h, x + w + 4, base - h, mix(roof, (0, 0, 0), 0.4), 2)
    if timber:
        tc = mix(wall, (60, 40, 30), 0.75)
        for k in range(1, 3):
            s.line(x, base - h * k / 3, x + w, base - h * k / 3, tc, 3)
        s.line(x + 2, base - h, x + 2, base, tc, 3)
        s.line(x + w - 2, base - h, x + w - 2, base, tc, 3)
        s.line(x, base - h * 2 / 3, x + w / 2, base - h, tc, 2)
        s.line(x + w, base - h * 2 / 3, x + w / 2, base - h, tc, 2)
    rows = max(1, int((h - 40) / 42))
    cols = max(1, int(w / 34))
    flowers = [(230, 80, 100), (250, 200, 80), (240, 240, 250), (200, 110, 220)]
    for r in range(rows):
        for c in range(cols):
            wx = x + (c + 0.5) * w / cols - 7
            wy = base - h + 14 + r * (h - 60) / rows
            litc = lit if lit and s.r() < 0.5 else (74, 96, 120)
            window_glow(s, wx, wy, 14, 20, litc, frame=dark, arch=(r == 0))
            if s.r() < 0.45:
                s.rect(wx - 2, wy + 20, 18, 4, (120, 80, 50))
                for j in range(4):
                    s.circle(wx + 1 + j * 4, wy + 19, 2.2, flowers[int(s.r(0, 4))])
    # ground floor: a door, and for some houses a shop awning
    dx = x + w * s.r(0.3, 0.55)
    s.path(f"M{dx},{base} V{base - 26} Q{dx + 9},{base - 34} {dx + 18},{base - 26} V{base} Z",
           fill=mix(roof, (40, 30, 20), 0.5), stroke=dark, stroke_width=1.5)
    if s.r() < 0.5:
        ac = [(200, 60, 60), (60, 120, 160), (80, 140, 80)][int(s.r(0, 3))]
        ay = base - 44
        s.poly([(x + 2, ay), (x + w - 2, ay), (x + w + 2, ay + 10), (x - 2, ay + 10)], ac)
        for j in range(int(w / 8)):
            if j % 2 == 0:
                s.poly([(x + 2 + j * 8, ay), (x + 10 + j * 8, ay), (x + 10 + j * 8 + 1, ay + 10), (x + 2 + j * 8 - 1, ay + 10)],
                       (250, 245, 235), opacity=0.8)
    s.circle(x + w / 2, base - h - rh * 0.45, 5, (60, 70, 90), stroke=rgb(dark))


def far_roofs(s, base, seed, col, op):
    """A hazy line of roofs and spires further off, so the town has depth."""
    s.seed(seed)
    x = -10
    d = f"M-10,{base}"
    while x < W + 10:
        w = s.r(30, 60)
        h = s.r(30, 80)
        d += f" V{base - h:.0f} L{x + w / 2:.0f},{base - h - w * 0.4:.0f} L{x + w:.0f},{base - h:.0f}"
        x += w
        if s.r() < 0.15:
            d += f" V{base - h - 40:.0f} L{x + 6:.0f},{base - h - 80:.0f} L{x + 12:.0f},{base - h - 40:.0f} V{base - h:.0f}"
            x += 12
        d += f" H{x:.0f}"
    d += f" V{base} Z"
    s.path(d, fill=col, opacity=op)


# --- the scenes --------------------------------------------------------------------

def scene01_old_town():
    s = Svg(W, H)
    grad_bg(s, [(0, (120, 170, 225)), (0.55, (250, 215, 180)), (1, (250, 200, 150))], 0, 300)
    s.glow(480, 210, 200, (255, 230, 170), 0.6)
    clouds(s, [(120, 70, 180), (420, 50, 220), (580, 120, 140)], (255, 245, 235), 0.85)
    # hills and a distant clock tower
    s.path("M0,250 Q160,200 320,236 T640,222 V300 H0 Z", fill=(150, 170, 170), opacity=0.7)
    far_roofs(s, 260, 3, (170, 150, 160), 0.75)
    tx = 360
    s.rect(tx - 22, 70, 44, 200, s.lin([(0, (200, 170, 140)), (1, (150, 120, 100))], tx - 22, 0, tx + 22, 0))
    s.poly([(tx - 28, 70), (tx, 14), (tx + 28, 70)], (110, 80, 90))
    s.circle(tx, 98, 15, (250, 245, 225), stroke=rgb((90, 60, 40)), stroke_width=3)
    s.line(tx, 98, tx, 88, (60, 40, 30), 2)
    s.line(tx, 98, tx + 8, 100, (60, 40, 30), 2)
    window_glow(s, tx - 7, 130, 14, 26, (80, 90, 110), frame=(90, 60, 40), arch=True)
    # rows of houses on both sides of the street
    walls = [(236, 214, 180), (220, 170, 140), (245, 230, 205), (200, 190, 170), (230, 195, 150)]
    roofs = [(150, 70, 60), (110, 80, 90), (170, 90, 60), (90, 90, 110)]
    x = -10
    k = 0
    for w, h in ((70, 150), (62, 180), (74, 130), (60, 160), (68, 140)):
        house(s, x, 300, w, h, walls[k % 5], roofs[k % 4], 10 + k, timber=(k % 2 == 0))
        x += w
        k += 1
    x = 650
    for w, h in ((72, 170), (60, 140), (70, 190), (64, 150)):
        x -= w
        house(s, x, 300, w, h, walls[(k + 2) % 5], roofs[k % 4], 20 + k, timber=(k % 2 == 1))
        k += 1
    # the street, cobbles in perspective
    persp_floor(s, 300, 330, 240, [(176, 156, 136), (164, 144, 126), (184, 164, 142)], tile=2.2, depth=0.86)
    s.rect(0, 296, W, 6, (120, 100, 90), opacity=0.6)
    s.rect(0, 300, W, 40, s.lin([(0, (60, 40, 50), 0.35), (1, (60, 40, 50), 0)], 0, 300, 0, 340))
    # street lamps
    for lx in (150, 520):
        s.rect(lx - 2, 200, 4, 100, (50, 50, 60))
        s.path(f"M{lx - 9},{200} L{lx + 9},{200} L{lx + 6},{182} L{lx - 6},{182} Z", fill=(255, 230, 160),
               stroke=rgb((50, 50, 60)), stroke_width=2)
    # bunting across the street
    s.path("M0,160 Q320,230 640,150", stroke=(90, 70, 60), stroke_width=1.2)
    for i in range(22):
        t = (i + 0.5) / 22
        x = 640 * t
        y = (1 - t) ** 2 * 160 + 2 * (1 - t) * t * 230 + t * t * 150
        c = [(230, 80, 80), (250, 200, 80), (80, 160, 220), (110, 200, 120)][i % 4]
        s.poly([(x - 7, y), (x + 7, y), (x, y + 14)], c)
    s.vignette(0.35)
    return s


def scene02_residence_front():
    s = Svg(W, H)
    grad_bg(s, [(0, (60, 60, 120)), (0.5, (200, 120, 140)), (1, (250, 180, 120))], 0, 260)
    stars(s, 30, 80, 2, 0.6)
    clouds(s, [(100, 90, 200), (520, 70, 240)], (250, 170, 170), 0.5)
    # trees behind the house
    s.open("g", fill=rgb((40, 50, 70)))
    for cx, cy, r in ((30, 190, 60), (90, 170, 50), (600, 180, 64), (540, 200, 44)):
        s.add(f'<circle cx="{cx}" cy="{cy}" r="{r}"/>')
    s.close()
    # the mansion: a hipped roof with dormers and chimneys
    s.poly([(40, 114), (110, 58), (530, 58), (600, 114)], s.lin([(0, (96, 70, 90)), (1, (70, 50, 70))], 0, 58, 0, 114))
    for cx in (130, 510):
        s.rect(cx - 9, 30, 18, 34, (150, 120, 110))
        s.rect(cx - 12, 26, 24, 6, (120, 96, 90))
    for dx in (150, 210, 430, 490):
        s.poly([(dx - 14, 110), (dx - 14, 84), (dx, 72), (dx + 14, 84), (dx + 14, 110)], (226, 214, 196))
        window_glow(s, dx - 7, 86, 14, 18, (255, 214, 140), frame=(90, 70, 60), arch=True)
    wall = s.lin([(0, (240, 226, 204)), (1, (200, 180, 164))], 0, 100, 0, 300)
    s.rect(60, 110, 520, 190, wall)
    s.rect(60, 250, 520, 50, (0, 0, 0), opacity=0.06)
    for y in range(258, 300, 10):
        s.line(60, y, 580, y, (160, 140, 124), 1, opacity=0.6)
    s.rect(44, 106, 552, 8, (214, 200, 184))
    s.rect(52, 190, 536, 5, (214, 200, 184))
    for wx in list(range(80, 230, 40)) + list(range(430, 580, 40)):
        window_glow(s, wx, 128, 22, 40, (255, 210, 130), frame=(90, 70, 60), arch=True)
        window_glow(s, wx, 208, 22, 40, (255, 200, 120), frame=(90, 70, 60), arch=False)
        s.rect(wx - 3, 248, 28, 4, (214, 200, 184))
    # portico with columns and pediment
    s.poly([(222, 124), (320, 70), (418, 124)], (244, 234, 218), stroke="#8a7460", stroke_width=2)
    s.poly([(240, 118), (320, 80), (400, 118)], (226, 214, 198))
    s.circle(320, 104, 12, (220, 180, 90), stroke=rgb((120, 90, 40)), stroke_width=2)
    s.rect(226, 122, 188, 12, (228, 216, 200))
    window_glow(s, 300, 200, 40, 92, (255, 200, 110), frame=(90, 60, 40), arch=True)
    s.glow(320, 250, 60, (255, 210, 140), 0.35)
    for cx in (240, 286, 336, 382):
        column(s, cx, 146, 292, 18, (242, 234, 222), (170, 156, 140))
    # lawn, the drive and the steps
    s.rect(0, 300, W, 180, s.lin([(0, (70, 106, 72)), (1, (36, 64, 48))], 0, 300, 0, 480))
    s.path("M250,330 L120,480 H520 L390,330 Z", fill=s.lin([(0, (196, 184, 168)), (1, (170, 156, 140))], 0, 330, 0, 480))
    for k in range(4):
        s.rect(228 - k * 10, 300 + k * 8, 184 + k * 20, 8, mix((230, 220, 206), (170, 160, 150), k / 4))
        s.line(228 - k * 10, 300 + k * 8, 412 + k * 10, 300 + k * 8, (150, 140, 130), 1)
    # light from the windows on the lawn
    s.open("g", opacity=0.10, filter=s.blur(5))
    for wx in (90, 170, 450, 530):
        s.poly([(wx - 8, 300), (wx + 16, 300), (wx + 40, 360), (wx - 30, 360)], (255, 220, 150))
    s.close()
    for hx in (20, 110, 470, 560):
        s.el("rect", x=hx, y=276, width=62, height=34, rx=16, fill=rgb((48, 88, 60)))
        s.el("rect", x=hx + 6, y=280, width=50, height=10, rx=5, fill=rgb((80, 130, 80)), opacity=0.6)
    for tx in (190, 450):
        s.ellipse(tx, 272, 14, 34, (46, 94, 60))
        s.ellipse(tx - 4, 262, 6, 20, (80, 130, 84), opacity=0.5)
        s.rect(tx - 10, 302, 20, 10, (170, 110, 80))
    # gate pillars with lanterns
    for gx in (6, 600):
        s.rect(gx, 190, 34, 150, (150, 140, 130))
        s.rect(gx - 4, 186, 42, 10, (180, 170, 160))
        s.glow(gx + 17, 172, 40, (255, 210, 130), 0.7)
        s.rect(gx + 9, 160, 16, 22, (255, 230, 160), stroke="#333", stroke_width=2)
    s.vignette(0.4)
    return s


def scene03_residence_inside():
    s = Svg(W, H)
    grad_bg(s, [(0, (120, 60, 50)), (1, (80, 40, 36))], 0, 280)
    # patterned wallpaper
    s.open("g", opacity=0.12, fill=rgb((255, 220, 170)))
    for y in range(10, 280, 36):
        for x in range(10 + (18 if (y // 36) % 2 else 0), W, 36):
            s.add(f'<path d="M{x},{y - 7} L{x + 5},{y} L{x},{y + 7} L{x - 5},{y} Z"/>')
    s.close()
    # wainscot
    s.rect(0, 200, W, 100, s.lin([(0, (110, 70, 40)), (1, (70, 44, 26))], 0, 200, 0, 300))
    for x in range(10, W, 64):
        s.el("rect", x=x, y=214, width=52, height=70, fill="none", stroke=rgb((150, 100, 60)), stroke_width=2)
    s.rect(0, 196, W, 6, (160, 110, 60))
    # staircase rising at the back centre
    for k in range(10):
        y = 296 - k * 14
        w = 200 - k * 8
        s.rect(320 - w / 2, y - 14, w, 14, mix((150, 40, 50), (110, 30, 40), k / 10))
        s.rect(320 - w / 2, y - 14, w, 3, (200, 160, 100), opacity=0.5)
    for side in (-1, 1):
        s.path(f"M{320 + side * 104},{300} L{320 + side * 64},{158} ", stroke=(90, 56, 30), stroke_width=8)
        for k in range(9):
            bx = 320 + side * (100 - k * 4.4)
            by = 296 - k * 15.6
            s.line(bx, by, bx, by - 30, (150, 110, 60), 3)
        s.path(f"M{320 + side * 104},{270} L{320 + side * 64},{128}", stroke=(120, 76, 40), stroke_width=6)
    # landing with a big portrait of the host's ancestor
    s.rect(250, 40, 140, 100, (200, 160, 80))
    s.rect(258, 48, 124, 84, s.lin([(0, (60, 70, 60)), (1, (30, 40, 36))], 0, 48, 0, 132))
    s.path("M290,132 C292,108 304,102 320,102 C336,102 348,108 350,132 Z", fill=(40, 40, 70))
    s.path("M314,104 L320,126 L326,104 Z", fill=(240, 236, 226))
    s.path("M300,116 L340,108", stroke=(170, 30, 40), stroke_width=5)
    s.ellipse(320, 84, 16, 20, (214, 182, 150))
    s.path("M303,80 C302,62 338,62 337,80 C334,70 306,70 303,80 Z", fill=(170, 170, 176))
    s.path("M309,92 Q320,86 331,92 Q320,95 309,92 Z", fill=(150, 150, 156))
    s.circle(314, 82, 1.5, (40, 30, 30))
    s.circle(326, 82, 1.5, (40, 30, 30))
    # side portraits and sconces
    for px in (60, 500):
        s.rect(px, 60, 80, 100, (200, 160, 80))
        s.rect(px + 6, 66, 68, 88, s.lin([(0, (90, 110, 130)), (1, (50, 60, 70))], 0, 66, 0, 154))
        s.path(f"M{px + 6},{140} Q{px + 40},{100} {px + 74},{130} V154 H{px + 6} Z", fill=(70, 90, 60))
    for sx in (180, 460):
        s.glow(sx, 120, 50, (255, 210, 140), 0.55)
        s.rect(sx - 2, 124, 4, 20, (200, 160, 80))
        s.ellipse(sx, 116, 4, 7, (255, 240, 190))
    chandelier(s, 320, 10, 1.2)
    # floor: dark checker and a red runner
    persp_floor(s, 300, 320, 230, [(206, 196, 180), (112, 94, 84)], tile=4.0, depth=0.8)
    s.path("M260,300 H380 L470,480 H170 Z", fill=(160, 30, 44))
    s.path("M268,300 H372 L456,480 H184 Z", fill="none", stroke=rgb((220, 180, 80)), stroke_width=2)
    s.vignette(0.45)
    return s


def evening_window(s, x, y, w, h):
    """A tall arched window with an evening sky in it."""
    d = f"M{x},{y + h} V{y + w / 2} A{w / 2},{w / 2} 0 0 1 {x + w},{y + w / 2} V{y + h} Z"
    s.path(d, fill=s.lin([(0, (70, 90, 170)), (0.6, (200, 150, 180)), (1, (250, 200, 150))], 0, y, 0, y + h))
    s.path(d, stroke=(210, 180, 120), stroke_width=4)
    s.line(x + w / 2, y, x + w / 2, y + h, (210, 180, 120), 2)
    for k in range(1, 4):
        s.line(x, y + w / 2 + (h - w / 2) * k / 4, x + w, y + w / 2 + (h - w / 2) * k / 4, (210, 180, 120), 1.5)
    s.path(f"M{x + 6},{y + h - 4} V{y + w / 2 + 6}", stroke=(255, 255, 255), stroke_width=2, opacity=0.4)


def scene04_grand_hall():
    s = Svg(W, H)
    grad_bg(s, [(0, (64, 40, 62)), (1, (120, 76, 64))], 0, 260)
    s.rect(0, 200, W, 60, (60, 36, 40), opacity=0.35)
    # tall windows between pilasters
    for wx in (28, 138, 432, 542):
        evening_window(s, wx, 46, 70, 180)
        s.glow(wx + 35, 150, 90, (230, 190, 220), 0.16)
    for px in (10, 118, 228, 412, 522, 630):
        column(s, px - 9, 30, 250, 18, (200, 170, 140), (130, 100, 90))
    # the host's dais and chair between his banners
    for bx in (240, 350):
        s.path(f"M{bx},{24} H{bx + 50} V{170} L{bx + 25},{152} L{bx},{170} Z", fill=(140, 30, 50),
               stroke=rgb((220, 180, 80)), stroke_width=3)
        s.circle(bx + 25, 70, 14, "none", stroke=rgb((230, 190, 90)), stroke_width=3)
        s.circle(bx + 25, 70, 5, (230, 190, 90))
    s.path("M296,236 V168 Q320,146 344,168 V236 Z", fill=(150, 30, 50), stroke="#e0b860", stroke_width=3)
    s.rect(290, 214, 60, 10, (170, 40, 60), stroke="#e0b860", stroke_width=2)
    s.rect(200, 236, 240, 14, (170, 130, 90))
    s.rect(186, 248, 268, 10, (150, 110, 76))
    # parquet, a carpet to the dais, and the gathered participants
    persp_floor(s, 258, 320, 180, [(150, 100, 62), (140, 92, 56)], tile=1.6, depth=0.88)
    s.path("M290,258 H350 L420,480 H220 Z", fill=(150, 30, 46))
    s.path("M296,258 H344 L408,480 H232 Z", stroke=(220, 180, 80), stroke_width=2)
    guests = [(70, 60, 90), (40, 50, 80), (90, 40, 60), (50, 70, 70), (80, 60, 50)]
    s.seed(40)
    for group, (x0, x1) in enumerate(((-10, 250), (390, 650))):
        for row, (y, sc, n) in enumerate(((222, 0.95, 6), (250, 1.15, 5))):
            for i in range(n):
                x = x0 + (x1 - x0) * (i + 0.3 + 0.4 * s.r()) / n
                c = mix(guests[int(s.r(0, 5))], (20, 14, 24), 0.35 - 0.2 * row)
                s.path(f"M{x - 20 * sc:.1f},{y + 70 * sc:.1f} C{x - 22 * sc:.1f},{y + 26 * sc:.1f} {x - 14 * sc:.1f},{y + 20 * sc:.1f} "
                       f"{x:.1f},{y + 20 * sc:.1f} C{x + 14 * sc:.1f},{y + 20 * sc:.1f} {x + 22 * sc:.1f},{y + 26 * sc:.1f} "
                       f"{x + 20 * sc:.1f},{y + 70 * sc:.1f} Z", fill=c)
                s.ellipse(round(x, 1), round(y + 9 * sc, 1), round(9 * sc, 1), round(11 * sc, 1),
                          mix((60, 40, 40), (20, 14, 24), 0.4 - 0.2 * row))
    for k in range(3):
        chandelier(s, 110 + 210 * k, 6, 1.0)
    s.vignette(0.45)
    return s


def scene05_corridor():
    s = Svg(W, H)
    s.rect(0, 0, W, H, (40, 40, 60))
    # ceiling, walls, floor of a long high corridor
    s.poly([(0, 0), (W, 0), (380, 160), (280, 160)], s.lin([(0, (30, 30, 50)), (1, (60, 56, 80))], 0, 0, 0, 160))
    s.poly([(0, 0), (280, 160), (280, 280), (0, 480)], s.lin([(0, (90, 70, 80)), (1, (130, 110, 110))], 0, 0, 280, 0))
    s.poly([(W, 0), (380, 160), (380, 280), (W, 480)], s.lin([(0, (80, 76, 110)), (1, (120, 110, 130))], W, 0, 380, 0))
    # the far end: a closed double door under an arch
    s.poly([(280, 160), (380, 160), (380, 280), (280, 280)], (70, 62, 90))
    s.path("M306,280 V214 A24,24 0 0 1 354,214 V280 Z", fill=(60, 40, 40), stroke=rgb((150, 120, 80)), stroke_width=2)
    s.line(330, 192, 330, 280, (150, 120, 80), 1.5)
    s.glow(330, 236, 50, (255, 200, 140), 0.35)
    s.poly([(0, 480), (280, 280), (380, 280), (W, 480)], s.lin([(0, (110, 90, 80)), (1, (60, 50, 50))], 0, 480, 0, 280))
    # a carpet running away
    s.poly([(200, 480), (315, 280), (345, 280), (440, 480)], (120, 30, 40))
    # vault ribs
    for k in range(6):
        t = 1 - 0.72 ** (k + 1)
        xl = 0 + (280 - 0) * t
        xr = W + (380 - W) * t
        yt = 0 + 160 * t
        yb = 480 + (280 - 480) * t
        s.line(xl, yt, xl, yb, (60, 46, 50), 3 + 2 * (1 - t))
        s.line(xr, yt, xr, yb, (60, 56, 80), 3 + 2 * (1 - t))
        s.path(f"M{xl},{yt} Q{(xl + xr) / 2},{yt - 40 * (1 - t)} {xr},{yt}", stroke=(70, 60, 70),
               stroke_width=3 + 2 * (1 - t))
    # tall windows on the right wall, moonlight falling on the floor
    for k in range(3):
        t0 = 1 - 0.72 ** (k + 0.3)
        t1 = 1 - 0.72 ** (k + 0.8)
        x0 = W + (380 - W) * t0
        x1 = W + (380 - W) * t1
        top0, top1 = 50 + 110 * t0, 50 + 110 * t1
        bot0, bot1 = 300 + (270 - 300) * t0, 300 + (270 - 300) * t1
        s.poly([(x0, top0), (x1, top1), (x1, bot1), (x0, bot0)], (150, 180, 240), stroke="#403850",
               stroke_width=3)
        s.line((x0 + x1) / 2, (top0 + top1) / 2, (x0 + x1) / 2, (bot0 + bot1) / 2, (64, 56, 80), 2)
        s.open("g", opacity=0.14, filter=s.blur(4))
        s.poly([(x0, bot0), (x1, bot1), (x1 - 220 * (1 - t1), 480 - 150 * t1), (x0 - 260 * (1 - t0), 480 - 150 * t0)],
               (180, 200, 255))
        s.close()
    # the hidden staircase: a wall panel swung open on the left, steps going down into the dark
    near, far = 70, 172
    ny0, ny1 = 118, 480 - 200 * near / 280 - 2
    fy0, fy1 = 164, 480 - 200 * far / 280 - 2
    s.poly([(near, ny0), (far, fy0), (far, fy1), (near, ny1)], (12, 10, 18))
    s.glow((near + far) / 2, (fy1 + ny1) / 2 - 30, 70, (255, 160, 70), 0.35)
    opening = s.clip(f'<polygon points="{near},{ny0} {far},{fy0} {far},{fy1} {near},{ny1}"/>')
    s.open("g", clip_path=opening)
    for k in range(6, -1, -1):
        # steps leading away and down, lit from below: nearer steps larger and warmer
        lift = 22 * k
        inset = 7 * k
        c = mix((170, 120, 80), (24, 18, 22), k / 6)
        y_near = ny1 - lift - k * 3
        y_far = fy1 - lift + k * 2
        s.poly([(near + inset, y_near - 8), (far - inset * 0.4, y_far - 8), (far - inset * 0.4, y_far + 14),
                (near + inset, y_near + 18)], mix(c, (0, 0, 0), 0.35))
        s.poly([(near + inset, y_near - 8), (far - inset * 0.4, y_far - 8), (far - inset * 0.4, y_far - 2),
                (near + inset, y_near - 1)], c)
    s.close()
    s.poly([(near, ny0), (far, fy0), (far, fy0 + 10), (near, ny0 + 14)], (40, 30, 34))
    # the panel itself, swung towards us on its hinge
    s.poly([(near, ny0), (28, 96), (28, 478), (near, ny1)], s.lin([(0, (140, 110, 100)), (1, (96, 72, 70))], 28, 0, near, 0),
           stroke="#503838", stroke_width=2)
    s.poly([(near - 8, ny0 + 26), (36, 116), (36, 450), (near - 8, ny1 - 26)], "none", stroke="#6a4a44", stroke_width=2)
    # a candle sconce on the left wall further down the corridor
    s.glow(226, 190, 40, (255, 200, 120), 0.6)
    s.rect(224, 194, 4, 12, (200, 160, 90))
    s.ellipse(226, 188, 2.5, 5, (255, 240, 190))
    s.vignette(0.55)
    return s


def scene06_underground():
    s = Svg(W, H)
    grad_bg(s, [(0, (20, 22, 30)), (0.6, (46, 48, 56)), (1, (30, 28, 30))])
    vy = 210
    far_t = 0.75 ** 5
    # the far end: a sealed gate with a cold glow leaking round it
    s.glow(320, 220, 200, (110, 170, 230), 0.4)
    s.path("M286,260 V206 A34,34 0 0 1 354,206 V260 Z", fill=(30, 40, 56), stroke=rgb((120, 180, 220)), stroke_width=2)
    s.line(320, 172, 320, 260, (120, 180, 220), 1.5)
    s.glow(320, 230, 60, (150, 220, 255), 0.5)
    # flagstones first, so the piers of the vault stand on them
    persp_floor(s, vy + 270 * far_t, 320, vy, [(76, 76, 82), (68, 68, 74), (84, 82, 84)], tile=3.0, depth=0.84)
    s.rect(0, vy + 270 * far_t, W, 160, s.lin([(0, (140, 190, 240), 0.25), (1, (140, 190, 240), 0)], 0,
                                               vy + 270 * far_t, 0, vy + 270 * far_t + 80))
    # receding arches of a stone vault, far to near
    for k in range(5, -1, -1):
        t = 0.75 ** k
        w = 560 * t
        h = 420 * t
        cx = 320
        base = vy + 270 * t
        top = base - h
        pier = 44 * t
        col = mix((46, 46, 56), (124, 114, 104), t)
        d = (f"M{cx - w / 2 - pier},{base} V{top + w * 0.3} A{w / 2 + pier},{w * 0.4} 0 0 1 {cx + w / 2 + pier},{top + w * 0.3} "
             f"V{base} H{cx + w / 2} V{top + w * 0.32} A{w / 2},{w * 0.36} 0 0 0 {cx - w / 2},{top + w * 0.32} V{base} Z")
        s.path(d, fill=col, stroke=rgb(mix(col, (0, 0, 0), 0.4)), stroke_width=2)
        for j in range(1, 8):
            yy = base - (base - top - w * 0.3) * j / 8
            s.line(cx - w / 2 - pier, yy, cx - w / 2, yy, mix(col, (0, 0, 0), 0.35), 1)
            s.line(cx + w / 2, yy, cx + w / 2 + pier, yy, mix(col, (0, 0, 0), 0.35), 1)
        s.ellipse(cx, base + 2, w / 2 + pier + 6, 6 * t, (0, 0, 0), opacity=0.25)
        if k in (1, 3):
            torch(s, cx - w / 2 - pier / 2, top + w * 0.45, 1.2 * t)
            torch(s, cx + w / 2 + pier / 2, top + w * 0.45, 1.2 * t)
    s.vignette(0.65)
    return s


def scene07_ancient_device():
    s = Svg(W, H)
    grad_bg(s, [(0, (6, 10, 24)), (0.6, (14, 30, 48)), (1, (10, 16, 26))])
    # cavern walls and hanging rock
    s.path("M0,0 H150 Q116,120 156,220 Q126,320 0,380 Z", fill=(22, 28, 38))
    s.path("M640,0 H490 Q534,110 494,230 Q524,320 640,380 Z", fill=(22, 28, 38))
    s.path("M0,0 H640 V26 L600,40 L584,70 L560,36 L520,48 L500,90 L480,44 L430,40 L410,64 L390,34 L330,40 "
           "L312,60 L296,36 L240,44 L220,76 L200,40 L150,46 L130,84 L112,38 L60,48 L40,70 L20,36 L0,40 Z",
           fill=(16, 20, 28))
    s.path("M150,46 L130,84 L112,38", stroke=(60, 90, 110), stroke_width=1.5, opacity=0.6)
    s.path("M500,90 L480,44", stroke=(60, 90, 110), stroke_width=1.5, opacity=0.6)
    # the ground, lit from the machine
    s.rect(0, 290, W, 190, s.lin([(0, (24, 36, 48)), (1, (8, 12, 18))], 0, 290, 0, 480))
    s.ellipse(320, 300, 330, 50, (60, 200, 240), opacity=0.14)
    # the beam and the glow of the machine
    s.open("g", filter=s.blur(8))
    s.poly([(280, 0), (360, 0), (420, 240), (220, 240)], (80, 220, 255), opacity=0.2)
    s.close()
    s.glow(320, 240, 300, (60, 200, 240), 0.5, sy=0.5)
    # obelisks carved with glowing marks
    for ox, h, base in ((110, 200, 300), (196, 150, 282), (444, 150, 282), (530, 200, 300)):
        s.poly([(ox - 18, base), (ox - 12, base - h), (ox, base - h - 20), (ox + 12, base - h), (ox + 18, base)],
               s.lin([(0, (56, 76, 88)), (1, (20, 30, 40))], ox - 18, 0, ox + 18, 0))
        for j in range(4):
            yy = base - h + 30 + j * 28
            s.path(f"M{ox - 6},{yy} h12 M{ox},{yy - 4} v8" if j % 2 else f"M{ox - 5},{yy + 3} L{ox},{yy - 4} L{ox + 5},{yy + 3}",
                   stroke=(120, 240, 255), stroke_width=2, opacity=0.85)
            s.glow(ox, yy, 14, (90, 230, 250), 0.45)
    # the dish-like machine: stacked stone discs, a carved rim, rings of light
    cx, cy = 320, 236
    for rx, dy, col in ((250, 44, (40, 50, 60)), (222, 22, (60, 76, 86)), (194, 0, (82, 100, 110))):
        s.ellipse(cx, cy + dy + 18, rx, rx * 0.24, mix(col, (0, 0, 0), 0.45))
        s.rect(cx - rx, cy + dy, 2 * rx, 18, mix(col, (0, 0, 0), 0.3))
        s.ellipse(cx, cy + dy, rx, rx * 0.24, col, stroke=rgb((120, 220, 240)), stroke_width=1.5)
        # carvings on the rim's side
        s.open("g", stroke=rgb((110, 220, 240)), stroke_width=1.2, opacity=0.55)
        for j in range(-9, 10):
            a = j / 10 * 1.45
            x = cx + rx * math.sin(a)
            y = cy + dy + rx * 0.24 * math.cos(a) + 4
            if j % 2:
                s.add(f'<circle cx="{x:.1f}" cy="{y + 5.5:.1f}" r="2.2" fill="none"/>')
            else:
                s.add(f'<path d="M{x:.1f},{y + 1:.1f} L{x + 3:.1f},{y + 5.5:.1f} L{x:.1f},{y + 10:.1f} L{x - 3:.1f},{y + 5.5:.1f} Z"/>')
        s.close()
    for k, r in enumerate((170, 130, 90, 50)):
        s.ellipse(cx, cy, r, r * 0.24, "none", stroke=rgb((120, 240, 255)), stroke_width=3 - k * 0.4, opacity=0.9)
        n = int(r / 4)
        s.open("g", stroke=rgb((180, 250, 255)), stroke_width=1.2, opacity=0.7)
        for j in range(n):
            a = 2 * math.pi * j / n
            x0, y0 = cx + (r - 6) * math.cos(a), cy + (r - 6) * 0.24 * math.sin(a)
            x1, y1 = cx + (r - 1) * math.cos(a), cy + (r - 1) * 0.24 * math.sin(a)
            s.add(f'<line x1="{x0:.1f}" y1="{y0:.1f}" x2="{x1:.1f}" y2="{y1:.1f}"/>')
        s.close()
    s.ellipse(cx, cy, 36, 9, (220, 255, 255))
    s.glow(cx, cy, 80, (170, 250, 255), 0.8, sy=0.5)
    # floating rings over the centre
    for k, (r, y) in enumerate(((60, 150), (40, 110), (24, 78))):
        s.ellipse(cx, y, r, r * 0.22, "none", stroke=rgb((160, 250, 255)), stroke_width=2.5 - k * 0.5, opacity=0.7)
    # motes of light rising
    s.seed(77)
    for i in range(60):
        x = cx + s.r(-200, 200)
        y = s.r(40, 250)
        s.circle(round(x, 1), round(y, 1), round(s.r(0.8, 2.2), 1), (160, 250, 255), opacity=round(s.r(0.2, 0.9), 2))
    s.vignette(0.5)
    return s


def audience_tiers(s, x0, x1, y_top, rows, seed, lean):
    """Rows of spectators rising away from the stage, rim-lit by the stage lights."""
    s.seed(seed)
    for r in range(rows):
        y = y_top + r * 26
        sc = 0.7 + 0.12 * r
        s.rect(x0, y + 30 * sc, x1 - x0, 40, (30, 20, 44))
        s.rect(x0, y + 30 * sc, x1 - x0, 3, (90, 70, 130), opacity=0.6)
        n = int((x1 - x0) / (34 * sc))
        for i in range(n):
            x = x0 + (i + 0.5 + s.r(-0.2, 0.2)) * (x1 - x0) / n + lean * r
            c = mix((20, 14, 34), (50, 36, 70), s.r(0, 1))
            s.path(f"M{x - 16 * sc:.1f},{y + 44 * sc:.1f} C{x - 16 * sc:.1f},{y + 20 * sc:.1f} {x - 10 * sc:.1f},{y + 16 * sc:.1f} "
                   f"{x:.1f},{y + 16 * sc:.1f} C{x + 10 * sc:.1f},{y + 16 * sc:.1f} {x + 16 * sc:.1f},{y + 20 * sc:.1f} "
                   f"{x + 16 * sc:.1f},{y + 44 * sc:.1f} Z", fill=c)
            s.ellipse(round(x, 1), round(y + 8 * sc, 1), round(7 * sc, 1), round(8.5 * sc, 1), c)
            s.path(f"M{x - 6 * sc:.1f},{y + 2 * sc:.1f} Q{x:.1f},{y - 2 * sc:.1f} {x + 6 * sc:.1f},{y + 2 * sc:.1f}",
                   stroke=(200, 170, 255), stroke_width=1.2, opacity=0.5)


def scene08_stage():
    s = Svg(W, H)
    grad_bg(s, [(0, (10, 8, 30)), (0.6, (40, 20, 70)), (1, (20, 10, 30))])
    # lighting truss
    s.rect(0, 14, W, 12, (70, 70, 90))
    for x in range(0, W, 16):
        s.line(x, 14, x + 16, 26, (110, 110, 130), 1.5)
    # the big screen with the tournament's emblem (a dish and three colonies)
    s.rect(184, 38, 272, 140, (16, 20, 40), stroke="#8090c0", stroke_width=3)
    s.rect(192, 46, 256, 124, s.rad([(0, (70, 130, 210)), (1, (20, 30, 70))], 320, 108, 150))
    s.open("g", opacity=0.15, stroke="#ffffff", stroke_width=1)
    for y in range(50, 170, 4):
        s.add(f'<line x1="192" y1="{y}" x2="448" y2="{y}"/>')
    s.close()
    s.ellipse(320, 108, 74, 42, "none", stroke="#d8f4ff", stroke_width=4)
    s.ellipse(320, 108, 60, 32, "none", stroke="#d8f4ff", stroke_width=1.5, opacity=0.6)
    for (dx, dy, c) in ((-24, -6, (80, 210, 100)), (10, 12, (235, 80, 80)), (28, -14, (80, 120, 240))):
        s.circle(320 + dx, 108 + dy, 9, c, stroke="#ffffff", stroke_width=2)
    for sx in (160, 462):
        s.rect(sx, 60, 18, 100, (30, 30, 44), stroke="#505070", stroke_width=2)
        for j in range(3):
            s.circle(sx + 9, 80 + 30 * j, 6, (50, 50, 70), stroke="#707090", stroke_width=1.5)
    # side banners
    for bx, c in ((40, (180, 40, 60)), (556, (40, 80, 180))):
        s.path(f"M{bx},34 H{bx + 44} V190 L{bx + 22},172 L{bx},190 Z", fill=c, stroke="#e0c070", stroke_width=2)
        s.circle(bx + 22, 80, 10, "none", stroke="#e0c070", stroke_width=2)
    # the audience on rising tiers at both sides
    audience_tiers(s, -20, 190, 170, 3, 8, -8)
    audience_tiers(s, 450, 660, 170, 3, 9, 8)
    # spotlights crossing
    s.open("g", filter=s.blur(6), opacity=0.26)
    for x0, x1, c in ((60, 380, (255, 220, 160)), (580, 260, (170, 200, 255)), (320, 320, (255, 180, 255))):
        s.poly([(x0 - 10, 24), (x0 + 10, 24), (x1 + 90, 310), (x1 - 90, 310)], c)
    s.close()
    for x in (60, 320, 580):
        s.ellipse(x, 30, 12, 8, (255, 250, 220))
        s.glow(x, 30, 26, (255, 240, 200), 0.6)
    # the stage: a glossy floor with a row of footlights, the game's device in the middle
    s.rect(0, 262, W, 218, s.lin([(0, (96, 64, 120)), (0.4, (60, 40, 80)), (1, (24, 16, 34))], 0, 262, 0, 480))
    s.rect(0, 258, W, 6, (220, 190, 110))
    for x in range(10, W, 30):
        s.circle(x, 270, 2.5, (255, 230, 170))
        s.glow(x, 270, 10, (255, 220, 150), 0.5)
    for cx in (118, 522):
        # the two players' consoles
        s.poly([(cx - 30, 330), (cx + 30, 330), (cx + 24, 280), (cx - 24, 280)], (50, 50, 70), stroke="#9090b0",
               stroke_width=1.5)
        s.poly([(cx - 26, 280), (cx + 26, 280), (cx + 20, 266), (cx - 20, 266)], (90, 200, 240), opacity=0.85)
    s.ellipse(320, 312, 150, 30, (40, 36, 60))
    s.rect(170, 296, 300, 16, (60, 56, 84))
    s.ellipse(320, 296, 150, 30, (210, 210, 170), stroke="#e8e8c0", stroke_width=3)
    s.ellipse(320, 296, 122, 23, "none", stroke="#6080a0", stroke_width=2, opacity=0.6)
    s.glow(320, 296, 170, (255, 240, 200), 0.35, sy=0.25)
    s.ellipse(320, 380, 200, 20, (255, 230, 255), opacity=0.06)
    s.vignette(0.5)
    return s


def laurel_arc(s, cx, cy, r, a0, a1, n, col, size=1.0):
    """Leaves set along an arc, each pointing along it."""
    for k in range(n):
        a = math.radians(a0 + (a1 - a0) * k / (n - 1))
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        rot = math.degrees(a) + (90 if a1 > a0 else -90)
        for side in (-1, 1):
            lx = x + side * 7 * size * math.cos(a)
            ly = y + side * 7 * size * math.sin(a)
            s.ellipse(round(lx, 1), round(ly, 1), 4.5 * size, 10 * size, col,
                      transform=f"rotate({rot + side * 35:.1f} {lx:.1f} {ly:.1f})")
    s.path(" ".join(("M" if i == 0 else "L") + f"{x:.1f},{y:.1f}" for i, (x, y) in
                    enumerate(arc_pts(cx, cy, r, r, a0, a1, 16))), stroke=mix(col, (0, 0, 0), 0.3), stroke_width=2)


def scene09_ceremony():
    s = Svg(W, H)
    grad_bg(s, [(0, (120, 80, 30)), (1, (60, 36, 20))])
    # a gold backdrop with a radiant pattern behind the emblem
    s.open("g", opacity=0.14)
    for k in range(36):
        a0 = math.radians(k * 10)
        a1 = math.radians(k * 10 + 5)
        s.poly([(320, 130), (320 + 800 * math.cos(a0), 130 + 800 * math.sin(a0)),
                (320 + 800 * math.cos(a1), 130 + 800 * math.sin(a1))], (255, 230, 160))
    s.close()
    s.glow(320, 130, 280, (255, 230, 160), 0.5)
    # the shield emblem on a banner, in a wreath
    s.path("M250,20 H390 V214 L320,244 L250,214 Z", fill=(120, 20, 40), stroke="#e8c060", stroke_width=4)
    laurel_arc(s, 320, 128, 84, 100, 230, 9, (110, 170, 70))
    laurel_arc(s, 320, 128, 84, 80, -50, 9, (110, 170, 70))
    shield = s.lin([(0, (255, 240, 170)), (0.5, (230, 180, 60)), (1, (160, 110, 30))], 0, 60, 0, 180)
    s.path("M320,60 L370,74 V124 C370,156 346,174 320,186 C294,174 270,156 270,124 V74 Z", fill=shield,
           stroke="#704010", stroke_width=3)
    s.path("M320,68 L362,80 V124 C362,150 342,166 320,176", stroke=(255, 250, 220), stroke_width=2, opacity=0.6)
    s.ellipse(320, 120, 26, 18, "none", stroke="#704010", stroke_width=3)
    for (dx, dy) in ((-8, -4), (6, 6), (10, -8)):
        s.circle(320 + dx, 120 + dy, 4, (120, 60, 20))
    # the stage: boards, a golden edge and a red carpet down its steps
    s.rect(0, 290, W, 190, s.lin([(0, (130, 84, 50)), (1, (80, 50, 30))], 0, 290, 0, 480))
    for y in (306, 326, 350, 378, 410, 446):
        s.line(0, y, W, y, (90, 56, 34), 1.5, opacity=0.7)
    s.rect(0, 286, W, 6, (240, 200, 110))
    s.path("M250,290 H390 L440,480 H200 Z", fill=(160, 24, 40))
    s.path("M256,290 H384 L430,480 H210 Z", stroke=(240, 200, 110), stroke_width=2)
    # flowers at the stage front
    for fx in (160, 480):
        s.path(f"M{fx - 26},{300} L{fx + 26},{300} L{fx + 18},{340} L{fx - 18},{340} Z", fill=(220, 200, 150))
        s.seed(fx)
        for i in range(14):
            x = fx + s.r(-30, 30)
            y = 292 - s.r(0, 40)
            s.circle(round(x, 1), round(y, 1), round(s.r(5, 9), 1), [(250, 240, 240), (240, 120, 150), (250, 210, 90)][i % 3])
        for i in range(6):
            s.ellipse(fx - 30 + i * 12, 298, 7, 4, (80, 140, 70))
    # red curtains and a valance
    curtain(s, 0, 130, 0, 480, (170, 20, 40), 4, side=-1)
    curtain(s, 510, 640, 0, 480, (170, 20, 40), 4, side=1)
    valance(s, 30, (150, 20, 36), 8)
    # confetti
    s.seed(91)
    cols = [(255, 220, 80), (255, 120, 140), (120, 200, 255), (160, 240, 140), (255, 255, 255)]
    for i in range(90):
        x, y = s.r(0, W), s.r(0, 330)
        a = s.r(0, 180)
        s.rect(round(x, 1), round(y, 1), 6, 3, cols[i % 5], transform=f"rotate({a:.0f} {x:.1f} {y:.1f})",
               opacity=0.9)
    s.vignette(0.4)
    return s


def round_table(s, cx, cy, rx, seed):
    """A banquet table in a white cloth with a candelabrum, plates and glasses."""
    ry = rx * 0.28
    s.ellipse(cx, cy + ry + 52, rx * 1.05, ry * 0.8, (0, 0, 0), opacity=0.25)
    s.path(f"M{cx - rx},{cy} V{cy + 50} Q{cx},{cy + 50 + ry * 1.6} {cx + rx},{cy + 50} V{cy} Z",
           fill=s.lin([(0, (236, 232, 224)), (0.5, (255, 255, 252)), (1, (210, 204, 196))], cx - rx, 0, cx + rx, 0))
    for k in range(1, 6):
        x = cx - rx + 2 * rx * k / 6
        s.line(x, cy + 8, x, cy + 50 + ry * 0.6 * math.sin(math.pi * k / 6), (200, 194, 186), 1.2)
    s.ellipse(cx, cy, rx, ry, (252, 250, 246), stroke="#d8d0c0", stroke_width=1)
    s.seed(seed)
    for k in range(6):
        a = math.radians(20 + k * 60)
        px, py = cx + rx * 0.7 * math.cos(a), cy + ry * 0.7 * math.sin(a)
        s.ellipse(round(px, 1), round(py, 1), 11, 3.5, (255, 255, 255), stroke="#c8bca8", stroke_width=1)
        s.ellipse(round(px, 1), round(py - 1, 1), 6, 2, [(200, 110, 60), (120, 170, 80), (230, 180, 80)][k % 3])
        gx = px + 12
        s.path(f"M{gx - 3:.1f},{py - 14:.1f} H{gx + 3:.1f} L{gx + 1:.1f},{py - 7:.1f} V{py - 3:.1f} H{gx - 1:.1f} V{py - 7:.1f} Z",
               fill=(230, 240, 250), opacity=0.8)
        s.rect(round(gx - 2, 1), round(py - 12, 1), 4, 3, (160, 30, 50), opacity=0.9)
    # candelabrum
    s.rect(cx - 2, cy - 40, 4, 38, (210, 170, 80))
    s.path(f"M{cx - 18},{cy - 38} Q{cx},{cy - 24} {cx + 18},{cy - 38}", stroke=(210, 170, 80), stroke_width=3)
    for dx in (-18, 0, 18):
        top = cy - (52 if dx == 0 else 48)
        s.rect(cx + dx - 2, top, 4, 12, (252, 246, 230))
        s.glow(cx + dx, top - 4, 22, (255, 220, 140), 0.75)
        s.ellipse(cx + dx, top - 4, 2, 4, (255, 250, 210))


def scene10_banquet():
    s = Svg(W, H)
    grad_bg(s, [(0, (96, 52, 42)), (1, (150, 96, 66))], 0, 250)
    for wx in (30, 150, 420, 540):
        window_glow(s, wx, 40, 70, 150, (50, 60, 120), frame=(200, 170, 110), arch=True)
        curtain(s, wx - 18, wx + 8, 30, 220, (150, 40, 40), 2)
        curtain(s, wx + 62, wx + 88, 30, 220, (150, 40, 40), 2)
    s.seed(55)
    for wx in (30, 150, 420, 540):
        for _ in range(5):
            s.circle(round(wx + s.r(8, 62), 1), round(s.r(60, 150), 1), 0.9, (255, 255, 230), opacity=0.8)
    # a garland across the hall
    for k in range(3):
        x0 = k * 214
        s.path(f"M{x0},24 Q{x0 + 107},84 {x0 + 214},24", stroke=(70, 130, 60), stroke_width=7)
        for j in range(8):
            t = (j + 0.5) / 8
            x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * (x0 + 107) + t * t * (x0 + 214)
            y = (1 - t) ** 2 * 24 + 2 * (1 - t) * t * 84 + t * t * 24
            s.circle(round(x, 1), round(y, 1), 3, [(255, 90, 90), (255, 220, 100)][j % 2])
    # parquet and the buffet along the back wall
    persp_floor(s, 240, 320, 170, [(150, 96, 56), (134, 84, 48)], tile=1.4, depth=0.88)
    s.rect(0, 236, W, 6, (90, 56, 36))
    silhouettes(s, 160, 20, 250, 5, (60, 34, 38), 15, 0.9, 0.95)
    silhouettes(s, 160, 390, 620, 5, (60, 34, 38), 16, 0.9, 0.95)
    s.rect(60, 206, 520, 34, s.lin([(0, (255, 255, 250)), (1, (220, 214, 204))], 0, 206, 0, 240))
    s.rect(60, 204, 520, 5, (240, 236, 228))
    for x in (100, 170, 470, 540):
        s.path(f"M{x - 18},{206} A18,16 0 0 1 {x + 18},{206} Z", fill=(210, 210, 220), stroke="#9090a0", stroke_width=1)
        s.circle(x, 188, 2.5, (160, 160, 170))
    # a tiered cake in the middle of the buffet
    for k, (w, h) in enumerate(((64, 18), (46, 16), (28, 14))):
        y = 206 - 18 * k - h
        s.rect(320 - w / 2, y, w, h, (255, 246, 236), stroke="#e0c8b0", stroke_width=1)
        s.path(f"M{320 - w / 2},{y + 4} Q{320 - w / 4},{y + 9} 320,{y + 4} T{320 + w / 2},{y + 4}", stroke=(240, 150, 170),
               stroke_width=2)
    s.circle(320, 150, 5, (230, 60, 80))
    for x in (230, 246, 394, 410):
        s.rect(x - 4, 176, 8, 30, (60, 90, 60), rx=2)
        s.rect(x - 2, 168, 4, 10, (60, 90, 60))
    chandelier(s, 180, 4, 1.1)
    chandelier(s, 460, 4, 1.1)
    # round tables in the hall
    round_table(s, 90, 290, 86, 1)
    round_table(s, 560, 290, 86, 2)
    round_table(s, 320, 262, 64, 3)
    s.vignette(0.45)
    return s


SCENES = [
    scene01_old_town,
    scene02_residence_front,
    scene03_residence_inside,
    scene04_grand_hall,
    scene05_corridor,
    scene06_underground,
    scene07_ancient_device,
    scene08_stage,
    scene09_ceremony,
    scene10_banquet,
]

