# SPDX-License-Identifier: MIT
"""Shared pieces for the adviser and the guests: heads and simple clothes."""

from svgkit import G, P, shade
from face import skin_base, features, brows, extras_over, fringe_shadow
from figure import hand, tube


def make_head(doc, face, x, rear, front, under="", over="", transform=""):
    parts = [rear, skin_base(doc, face), under, fringe_shadow(doc, face, front), features(doc, face, x), front,
             brows(face, x), over,
             extras_over(face, x)]
    return G(parts, transform)


def neck(doc, skin, cx, y0, y1, w):
    fill = doc.lin([(0, shade(skin, -0.22)), (0.6, skin)], 0, 0, 0, 1, box=True)
    return P("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (cx - w / 2, y0, cx - w / 2 + 1, y1, cx + w / 2,
                                                              y1, cx + w / 2, y0), fill, 2.0)


def jacket(doc, cx, ys, far, near, bottom, fill, gap=14, lapel=None, flare=8):
    """Two jacket halves from the collar at (cx, ys); far and near are the shoulder half-widths."""
    out = []
    out.append(P("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f L%.1f,%.1f "
                 "C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z" % (
                     cx - gap, ys - 10, cx - far * 0.5, ys - 8, cx - far + 6, ys - 4, cx - far, ys + 8,
                     cx - far - 6, ys + 90, cx - far - flare, bottom - 60, cx - far - flare, bottom,
                     cx - 3, bottom, cx - 4, ys + 120, cx - gap + 2, ys + 50, cx - gap, ys - 10), fill, 2.2))
    out.append(P("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f L%.1f,%.1f "
                 "C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z" % (
                     cx + gap, ys - 10, cx + near * 0.5, ys - 8, cx + near - 6, ys - 4, cx + near, ys + 8,
                     cx + near + 6, ys + 90, cx + near + flare, bottom - 60, cx + near + flare, bottom,
                     cx + 3, bottom, cx + 4, ys + 120, cx + gap - 2, ys + 50, cx + gap, ys - 10), fill, 2.2))
    if lapel:
        out.append(P("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
            cx - gap, ys - 10, cx - gap - 14, ys + 30, cx - gap - 6, ys + 34, cx - gap - 8, ys + 44,
            cx - 4, ys + 100), lapel, 1.6))
        out.append(P("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
            cx + gap, ys - 10, cx + gap + 16, ys + 30, cx + gap + 7, ys + 34, cx + gap + 9, ys + 44,
            cx + 4, ys + 100), lapel, 1.6))
    return "".join(out)


def shirt_front(doc, cx, ys, bottom, colour, w=18):
    return P("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
        cx - w, ys - 12, cx + w, ys - 12, cx + w - 4, bottom, cx - w + 4, bottom), colour, 2.0)


def collar(cx, ys, colour="#ffffff"):
    return P("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
        cx - 13, ys - 16, cx - 4, ys + 2, cx, ys - 8, cx + 4, ys + 2, cx + 13, ys - 16), colour, 1.6)


def tie(cx, ys, colour, length=90):
    return (P("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (cx - 5, ys - 8, cx + 5, ys - 8, cx + 3, ys + 2,
                                                               cx - 3, ys + 2), colour, 1.5)
            + P("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
                cx - 3, ys + 2, cx + 3, ys + 2, cx + 7, ys + length, cx, ys + length + 8, cx - 7, ys + length),
                colour, 1.5))


def hanging_arm(doc, fill, cuff, skin, shoulder, elbow, wrist, w=(30, 26, 22), hand_kind="open", ang=90, s=1.0):
    out = P(tube([shoulder, elbow, wrist], list(w), False, True), fill, 2.2)
    dx, dy = wrist[0] - elbow[0], wrist[1] - elbow[1]
    ln = (dx * dx + dy * dy) ** 0.5 or 1
    a = (wrist[0] - dx / ln * 10, wrist[1] - dy / ln * 10)
    if cuff:
        out += P(tube([a, wrist], [w[2] + 3, w[2] + 3], False), cuff, 1.6)
    hx, hy = wrist[0] + dx / ln * 10, wrist[1] + dy / ln * 10
    return out + hand(doc, skin, hx, hy, ang, hand_kind, s)
