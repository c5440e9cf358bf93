# SPDX-License-Identifier: MIT
"""Faces: one three-quarter head facing the viewer's left, and its expressions.

Coordinates are head units: (0, 0) is the middle of the face, the chin sits near (-5, 54),
the eyes on y = 8. Every character places the head with its own transform and scale.
"""

import re

from svgkit import INK, E, G, P, clipped, op, shade


class FaceLook:
    def __init__(self, **kw):
        self.skin = "#ffe3d2"
        self.iris = "#3a8f6a"
        self.brow = "#7a3a20"
        self.male = False
        self.old = False
        self.eye_w = (15.0, 22.0)  # far eye, near eye
        self.eye_h = 23.0
        self.lash = 3.2
        self.jaw = 0.0  # 0 a slim girl's jaw; 1 a broad man's
        self.mouth = (-6.0, 38.0)
        self.lips = "#c0505a"
        self.__dict__.update(kw)


# An expression: eyes, brows, mouth, extras.
class X:
    def __init__(self, eyes="open", brows="normal", mouth="smile", extras=(), lid=0.0, look=0.0):
        self.eyes, self.brows, self.mouth = eyes, brows, mouth
        self.extras = tuple(extras)
        self.lid = lid  # how far the upper lids come down, 0..0.5
        self.look = look  # iris shift in eye widths (negative: to the viewer's left)


def face_outline(face):
    j = face.jaw
    return (
        "M31,-44 C33,-15 %.1f,8 %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f "
        "C%.1f,%.1f %.1f,%.1f %.1f,%.1f C-29,32 -33,21 -34,9 C-35,-5 -35,-26 -33,-44 C-28,-72 26,-74 31,-44 Z"
        % (34 + j, 31 + 2 * j, 24 + 3 * j,
           27 + 3 * j, 38 + 2 * j, 12 + 4 * j, 49 + 1 * j, -5 + 1 * j, 54 + 1 * j,
           -12 - 2 * j, 53 + 2 * j, -19 - 3 * j, 47 + 2 * j, -24 - 2 * j, 40 + 1 * j)
    )


def skin_base(doc, face):
    """Face skin and the near ear."""
    sk = face.skin
    dark = shade(sk, -0.13)
    fill = doc.lin([(0, shade(sk, 0.25)), (0.55, sk), (1, shade(sk, -0.06))], 0.2, 0, 0.8, 1, box=True)
    out = []
    # ear on the near side
    out.append(P("M28,0 C35,-8 43,-3 41,8 C40,17 35,23 29,22 Z", fill, 1.8))
    out.append(P("M31,5 C36,2 38,8 35,13 C34,16 32,16 31,15", "none", 1.2, dark))
    out.append(P(face_outline(face), fill, 2.2))
    # cheek shading on the near side, under the hair
    out.append(op(P("M30,-10 C33,5 31,22 24,34 C29,22 30,8 27,-10 Z", dark), 0.45))
    return "".join(out)


def _eye_shape(cx, cy, w, h, o, lid):
    ix, iy = cx - o * w / 2, cy + 0.05 * h
    ox, oy = cx + o * w / 2, cy - 0.1 * h
    top = -0.6 + lid * 1.1
    return (
        "M%.2f,%.2f C%.2f,%.2f %.2f,%.2f %.2f,%.2f C%.2f,%.2f %.2f,%.2f %.2f,%.2f "
        "C%.2f,%.2f %.2f,%.2f %.2f,%.2f Z"
        % (ix, iy, cx - o * w * 0.35, cy + h * (top + 0.07), cx + o * w * 0.2, cy + h * top, ox, oy + lid * h * 0.5,
           cx + o * w * 0.52, cy + h * 0.25, cx + o * w * 0.25, cy + h * 0.5, cx, cy + h * 0.5,
           cx - o * w * 0.3, cy + h * 0.5, cx - o * w * 0.5, cy + h * 0.3, ix, iy)
    ), (ix, iy, ox, oy + lid * h * 0.5, top)


def eye(doc, face, cx, cy, w, h, o, x):
    """One eye; o = +1 when its outer corner is on the viewer's right."""
    kind = x.eyes
    lw = face.lash
    if kind == "happy":  # closed, curved up
        return P("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (cx - w / 2, cy + 3, cx, cy - h * 0.45, cx + w / 2, cy + 3),
                 "none", lw)
    if kind == "closed":  # closed, curved down
        d = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (cx - w / 2, cy + 2, cx, cy + h * 0.32, cx + w / 2, cy + 2)
        return P(d, "none", lw * 0.9)
    if kind == "squeeze":  # shut tight: > <
        return P("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f" % (cx - o * w / 2, cy - h * 0.3, cx + o * w * 0.4, cy + 2,
                                                      cx - o * w / 2, cy + h * 0.3), "none", lw * 0.9)
    lid = x.lid
    shape, (ix, iy, ox, oy, top) = _eye_shape(cx, cy, w, h, o, lid)
    out = [P(shape, "#fffdfb")]
    clip = doc.clip('<path d="%s"/>' % shape)
    icx = cx + o * w * 0.04 + x.look * w
    icy = cy + h * 0.08
    rx, ry = w * 0.36, h * 0.47
    if kind == "wide":
        rx, ry = w * 0.25, h * 0.3
        icy = cy + h * 0.02
    if face.male:
        rx, ry = rx * 1.05, ry * 1.0
    iris = doc.lin([(0, shade(face.iris, -0.55)), (0.45, face.iris), (1, shade(face.iris, 0.45))], 0, 0, 0, 1,
                   box=True)
    inner = [E(icx, icy, rx, ry, iris, 0.9, shade(face.iris, -0.6))]
    if kind != "blank":
        inner.append(E(icx, icy + ry * 0.1, rx * 0.45, ry * 0.5, shade(face.iris, -0.7)))
    # the lid's shadow over the top of the eye
    inner.append(op(P("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
        cx - w, cy - h, cx + w, cy - h, cx + w, cy + h * (top + 0.25), cx - w, cy + h * (top + 0.25)),
        shade(face.iris, -0.5)), 0.35))
    if kind in ("open", "sparkle", "half", "wide"):
        inner.append(E(icx - rx * 0.35, icy - ry * 0.38, rx * 0.32, ry * 0.24, "#ffffff"))
        inner.append(E(icx + rx * 0.35, icy + ry * 0.4, rx * 0.14, ry * 0.1, "#ffffff"))
    if kind == "sparkle":
        inner.append(star(icx + rx * 0.1, icy + ry * 0.05, rx * 0.5, "#ffffff"))
    out.append(clipped(inner, clip))
    # upper lash line, heavier toward the outer corner
    top_d = "M%.2f,%.2f C%.2f,%.2f %.2f,%.2f %.2f,%.2f" % (
        ix, iy, cx - o * w * 0.35, cy + h * (top + 0.07), cx + o * w * 0.2, cy + h * top, ox, oy)
    out.append(P(top_d, "none", lw))
    if not face.male:
        out.append(P("M%.2f,%.2f C%.2f,%.2f %.2f,%.2f %.2f,%.2f" % (
            cx + o * w * 0.05, cy + h * (top + 0.02), cx + o * w * 0.3, cy + h * (top + 0.02),
            ox, oy - h * 0.02, ox + o * w * 0.16, oy - h * 0.08), "none", lw * 1.25))
    # lower lid
    out.append(P("M%.2f,%.2f Q%.2f,%.2f %.2f,%.2f" % (
        cx + o * w * 0.05, cy + h * 0.52, cx + o * w * 0.35, cy + h * 0.47, cx + o * w * 0.46, cy + h * 0.24),
        "none", 1.1 if not face.male else 0.9))
    if face.old:
        out.append(P("M%.2f,%.2f Q%.2f,%.2f %.2f,%.2f" % (
            cx - o * w * 0.2, cy + h * 0.75, cx + o * w * 0.1, cy + h * 0.85, cx + o * w * 0.4, cy + h * 0.7),
            "none", 0.8, shade(face.skin, -0.35)))
    return "".join(out)


def star(x, y, r, fill):
    k = r * 0.28
    return P("M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z" % (
        x, y - r, x + k, y - k, x + r, y, x + k, y + k, x, y + r, x - k, y + k, x - r, y, x - k, y - k), fill)


BROWS = {
    # (far brow inner, far outer, near inner, near outer) as y offsets from the base line
    "normal": (0, 0, 0, 0),
    "raised": (-5, -4, -6, -5),
    "worried": (-5, 2, -6, 2),
    "angry": (4, -3, 5, -3),
    "sly": (1, -1, -5, -7),
    "focus": (2, -1, 3, -1),
}


def brows(face, x):
    a, b, c, d = BROWS[x.brows]
    col = face.brow
    w = 2.4 if not face.male else (4.6 if face.old else 3.4)
    out = [
        P("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (-11, -9 + a, -20, -14 + (a + b) / 2, -30, -8 + b), "none", w, col),
        P("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (2, -10 + c, 13, -16 + (c + d) / 2, 25, -12 + d), "none", w, col),
    ]
    return "".join(out)


def mouth(doc, face, x):
    mx, my = face.mouth
    k = x.mouth
    dark = "#7a2530"
    if k == "smile":
        return P("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (mx - 6, my - 1, mx, my + 3.5, mx + 6, my - 1.5), "none", 1.6)
    if k == "soft":
        return P("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (mx - 4, my, mx, my + 2, mx + 4, my - 0.5), "none", 1.4)
    if k == "flat":
        return P("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (mx - 5, my + 1, mx, my + 1.5, mx + 5, my + 0.5), "none", 1.5)
    if k == "frown":
        return P("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (mx - 6, my + 3, mx, my - 2.5, mx + 6, my + 3), "none", 1.6)
    if k == "smirk":
        return P("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (mx - 6, my + 1, mx + 1, my + 3, mx + 8, my - 4), "none", 1.7)
    if k == "wavy":
        return P("M%.1f,%.1f q2,-3 4,0 q2,3 4,0 q2,-3 4,0" % (mx - 6, my + 1), "none", 1.5)
    if k in ("open", "laugh", "shout", "o", "gasp", "grin", "sad_open", "smile_open"):
        if k == "o":
            return E(mx, my + 2, 3.2, 4, dark, 1.5)
        if k == "gasp":
            d = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
                mx - 5, my, mx, my - 3, mx + 5, my, mx + 5, my + 11, mx, my + 11, mx - 5, my + 11, mx - 5, my)
        elif k == "sad_open":
            d = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
                mx - 6, my + 4, mx, my - 4, mx + 6, my + 4, mx, my + 6, mx - 6, my + 4)
        elif k == "smile_open":
            d = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
                mx - 6, my - 1, mx, my + 1, mx + 6, my - 1.5, mx + 1, my + 8, mx - 6, my - 1)
        else:  # open, laugh, shout, grin
            big = {"open": 0, "laugh": 3, "shout": 5, "grin": 1}[k]
            d = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
                mx - 8 - big * 0.4, my - 2, mx, my + 1, mx + 8 + big * 0.4, my - 3,
                mx + 6, my + 10 + big, mx, my + 10 + big, mx - 6, my + 10 + big, mx - 8 - big * 0.4, my - 2)
        clip = doc.clip('<path d="%s"/>' % d)
        inner = [P(d, dark)]
        inner.append(E(mx + 1, my + 12 + (4 if k in ("laugh", "shout") else 0), 7, 5, "#e8707a"))
        if k in ("grin", "laugh"):
            inner.append(P("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
                mx - 10, my - 4, mx + 10, my - 4, mx + 10, my + 2, mx - 10, my + 2.5), "#ffffff"))
        return clipped(inner, clip) + P(d, "none", 1.6)
    raise KeyError(k)


def nose(face):
    if face.old:  # a grown man's nose: a bridge, a tip and a nostril
        dark = shade(face.skin, -0.4)
        return (op(P("M-9,6 C-12,14 -16,22 -19,28 C-15,31 -11,31 -8,29 C-10,22 -8,14 -9,6 Z",
                     shade(face.skin, -0.12)), 0.8)
                + P("M-9,8 C-12,16 -17,23 -19,28 C-16,31 -12,31 -9,29", "none", 1.4, dark)
                + P("M-14,28.5 Q-12,27 -10.5,28.5", "none", 1.1, dark))
    return P("M-12,20 Q-15,25 -17,28 Q-14,29.5 -11.5,28.5", "none", 1.3, shade(face.skin, -0.4))


def cheeks(face, x):
    out = []
    if "blush" in x.extras or not face.male and not face.old and "pale" not in x.extras:
        a = 0.55 if "blush" in x.extras else 0.28
        out.append(op([E(-23, 26, 8, 4, "#ff8a8a"), E(17, 27, 10, 4.5, "#ff8a8a")], a))
        if "blush" in x.extras:
            for dx in (-26, -22, 13, 17, 21):
                out.append(P("M%d,29 l2.5,-5" % dx, "none", 0.9, "#e0505a"))
    return "".join(out)


def extras_over(face, x):
    """Marks drawn over the whole head: sweat, tears, shock lines, gloom, sparkles."""
    out = []
    if "sweat" in x.extras:
        out.append(P("M44,-28 C40,-20 38,-14 42,-11 C46,-8 50,-13 48,-19 C47,-22 45,-25 44,-28 Z",
                     "#bfe8ff", 1.6, "#3a7fb5"))
        out.append(E(43.5, -16, 1.3, 2.2, "#ffffff"))
    if "tears" in x.extras:
        out.append(P("M8,19 C9,27 7,35 9,44 C12,36 13,28 12,19 Z", "#bfe8ff", 1.1, "#4a8fc5"))
        out.append(P("M-17,19 C-17,24 -19,30 -18,34 C-15,30 -14,25 -14,19 Z", "#bfe8ff", 1.0, "#4a8fc5"))
    if "shock" in x.extras:
        for (a, b, c, d) in ((58, -50, 70, -58), (60, -36, 74, -38), (52, -64, 60, -76)):
            out.append(P("M%d,%d L%d,%d" % (a, b, c, d), "none", 2.6))
    if "gloom" in x.extras:
        lines = []
        for i, xx in enumerate((-22, -14, -6, 2, 10, 18)):
            lines.append(P("M%d,%d L%d,%d" % (xx, -34 + (i % 2) * 3, xx, -6 - (i % 3) * 3), "none", 1.6, "#5a4a9a"))
        out.append(op(lines, 0.75))
    if "sparkles" in x.extras:
        out.append(star(-50, -40, 7, "#fff27a") + star(-44, -58, 4, "#fff27a") + star(52, -52, 5, "#fff27a"))
    if "anger" in x.extras:
        out.append(P("M34,-48 q4,4 0,8 M38,-52 q4,4 8,0 M46,-48 q-4,4 0,8 M38,-36 q4,-4 8,0", "none", 2.2, "#d03040"))
    if "excl" in x.extras:
        out.append(P("M49,-84 L59,-83 L53,-60 L48,-60 Z", "#ff6a5a", 1.8))
        out.append(E(50, -52, 3.4, 3.4, "#ff6a5a", 1.6))
    if "question" in x.extras:
        out.append(P("M46,-62 C46,-72 60,-72 60,-63 C60,-57 53,-56 53,-50", "none", 3.2, INK))
        out.append(E(53, -44, 2, 2, INK))
    return "".join(out)


def fringe_shadow(doc, face, front):
    """The fringe's shadow on the forehead: its own shape, dropped a little, in shaded skin."""
    col = shade(face.skin, -0.15)
    m = re.sub(r'fill="(?!none)[^"]*"', 'fill="%s"' % col, front)
    m = re.sub(r' stroke="[^"]*"', ' stroke="none"', m)
    clip = doc.clip('<path d="%s"/>' % face_outline(face))
    return clipped(G(m, "translate(2,6)"), clip)


def features(doc, face, x):
    """Eyes, nose, mouth and cheeks; drawn over the skin, under the fringe."""
    fw, nw = face.eye_w
    h = face.eye_h
    parts = [cheeks(face, x)]
    parts.append(eye(doc, face, -19, 8, fw, h * 0.97, -1, x))
    parts.append(eye(doc, face, 12, 8, nw, h, 1, x))
    parts.append(nose(face))
    parts.append(mouth(doc, face, x))
    if "shade" in x.extras:  # the dark face of someone plotting
        clip = doc.clip('<path d="%s"/>' % face_outline(face))
        band = doc.lin([(0, "#2a1040", 0.7), (0.7, "#2a1040", 0.35), (1, "#2a1040", 0)], 0, 0, 0, 1, box=True)
        parts.append(clipped(P("M-40,-50 L45,-50 L45,22 L-40,22 Z", band), clip))
        parts.append(E(12 + face.eye_w[1] * 0.1, 8, 2.2, 2.2, "#fff6c0") + E(-19, 8, 1.6, 1.6, "#fff6c0"))
    return "".join(parts)
