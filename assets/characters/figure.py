# SPDX-License-Identifier: MIT
"""A character as an ordered stack of layers, and how its pose overlays are cut out.

A pose overlay is the whole figure in that pose, kept only where something differs from the
base (the head, and any limb that moves, in its old and its new place). Drawn at the base's
anchor it turns the base into the posed picture, mirrored or not.
"""

import math

from svgkit import G, P, Silhouette, Svg, catmull, masked, shade
from face import X


class Pose:
    def __init__(self, expr, swap=None, restore=()):
        self.expr = expr
        self.swap = swap or {}  # layer name -> alternative drawing name
        self.restore = restore  # (layer, alternative) pairs of other poses to paint back over


class Figure:
    size = (200, 390)
    files = {}  # file name -> Pose, None for the base
    neutral = X()

    def layers(self, doc, expr, swap):
        """Returns [(name, markup)] bottom to top."""
        raise NotImplementedError

    def limb(self, doc, name, variant):
        """Markup of one swappable layer in one of its variants."""
        raise NotImplementedError

    mirror = False  # drawn facing the viewer's left, flipped to face right

    def flip(self, markup):
        if not self.mirror:
            return markup
        return G(markup, "translate(%d,0) scale(-1,1)" % self.size[0])

    def picture(self, doc, expr, swap):
        return self.flip("".join(m for _, m in self.layers(doc, expr, swap)))

    def render(self, fname):
        pose = self.files[fname]
        doc = Svg(*self.size)
        if pose is None:
            return doc.render(self.picture(doc, self.neutral, {}))
        full = self.picture(doc, pose.expr, pose.swap)
        with Silhouette(3.0):
            region = [m for n, m in self.layers(doc, pose.expr, pose.swap) if n == "head"]
            region += [m for n, m in self.layers(doc, self.neutral, {}) if n == "head"]
            for layer, alt in pose.swap.items():
                region.append(self.limb(doc, layer, alt))
                region.append(self.limb(doc, layer, "rest"))
            for layer, alt in pose.restore:
                region.append(self.limb(doc, layer, alt))
        mask = doc.mask(self.flip("".join(region)))
        return doc.render(masked(full, mask))


def tube(pts, widths, cap_end=True, cap_start=False):
    """Outline of a limb through pts with the given widths; round at the far end, and at the
    near end too when it is a shoulder."""
    left, right = [], []
    n = len(pts)
    for i, (x, y) in enumerate(pts):
        a = pts[max(i - 1, 0)]
        b = pts[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        w = widths[i] / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    d = "M%.2f,%.2f " % left[0] + catmull(left)
    end = right[-1]
    if cap_end:
        d += " A%.2f,%.2f 0 0,0 %.2f,%.2f" % (widths[-1] / 2, widths[-1] / 2, end[0], end[1])
    else:
        d += " L%.2f,%.2f" % end
    rr = right[::-1]
    d += " " + catmull(rr)
    if cap_start:
        d += " A%.2f,%.2f 0 0,0 %.2f,%.2f" % (widths[0] / 2, widths[0] / 2, left[0][0], left[0][1])
    return d + " Z"


def hand(doc, skin, x, y, ang, kind, s=1.0):
    """A hand at (x, y), pointing along ang degrees (0 = to the right, 90 = down)."""
    fill = doc.lin([(0, shade(skin, 0.2)), (1, shade(skin, -0.08))], 0, 0, 1, 1, box=True)
    dark = shade(skin, -0.4)
    tf = "translate(%.2f,%.2f) rotate(%.2f) scale(%.3f)" % (x, y, ang, s)
    if kind == "fist":  # knuckles toward the viewer, thumb over the fingers
        parts = [
            P("M-8,-10 C0,-14 12,-12 14,-4 C16,4 14,12 6,13 C-2,14 -9,10 -10,2 Z", fill, 2.0),
            P("M2,-11 C6,-8 6,-3 3,-1 M9,-9 C13,-6 13,-1 9,1 M12,2 C15,5 13,9 9,9", "none", 1.1, dark),
            P("M-9,4 C-3,1 4,2 8,6", "none", 1.6),
        ]
    elif kind == "point":  # fist with the index finger up (along -90 in its own frame)
        parts = [
            P("M-1,-10 C-2,-20 -1,-30 1,-34 C3,-36 6,-35 6,-31 C6,-24 6,-16 6,-9 Z", fill, 1.8),
            P("M-8,-8 C0,-12 12,-10 14,-2 C16,6 13,13 5,14 C-3,15 -9,10 -10,2 Z", fill, 2.0),
            P("M8,-6 C12,-3 12,2 9,4 M11,5 C14,8 12,11 8,11", "none", 1.1, dark),
            P("M-9,5 C-3,2 3,3 7,7", "none", 1.6),
        ]
    elif kind == "open":  # relaxed open hand, fingers along +x
        parts = [
            P("M-6,-8 C4,-10 14,-9 20,-5 C24,-2 23,3 18,3 C22,5 21,10 15,9 C14,12 8,13 4,10 "
              "C-2,11 -6,8 -7,4 Z", fill, 2.0),
            P("M-2,-8 C2,-14 8,-16 10,-12 C8,-10 6,-7 4,-5", fill, 1.6),
            P("M9,-1 L18,1 M8,4 L15,7", "none", 1.0, dark),
        ]
    elif kind == "clasp":  # two hands folded
        parts = [
            P("M-16,-6 C-8,-12 8,-12 16,-6 C20,0 18,10 8,12 C0,14 -10,13 -16,8 C-20,4 -20,-2 -16,-6 Z", fill, 2.0),
            P("M-4,-10 C-2,-2 -2,6 -4,12 M4,-9 C6,-4 8,0 14,2 M-8,4 L-14,2", "none", 1.1, dark),
        ]
    elif kind == "pocket":  # only the wrist shows above the pocket
        parts = []
    else:
        raise KeyError(kind)
    return G(parts, tf)


class Palette:
    def __init__(self, base, k_dark=-0.28, k_light=0.3):
        self.base = base
        self.dark = shade(base, k_dark)
        self.light = shade(base, k_light)

    def grad(self, doc, x1=0, y1=0, x2=0.4, y2=1):
        return doc.lin([(0, self.light), (0.45, self.base), (1, self.dark)], x1, y1, x2, y2, box=True)


def spiky(cx, cy, rx, ry, a0, a1, n, amp, jitter=0.0, seed=1):
    """Points of a tufted outline from angle a0 to a1 (degrees, clockwise on screen):
    n tufts whose tips stick out by amp. Deterministic for a given seed."""
    pts = []
    r = seed * 9301 + 49297
    for i in range(2 * n + 1):
        t = a0 + (a1 - a0) * i / (2 * n)
        r = (r * 9301 + 49297) % 233280
        j = 1 + jitter * (r / 233280.0 - 0.5)
        k = (1 + amp * j) if i % 2 else 1
        a = math.radians(t)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts


def tufts(pts):
    """Path segments through tuft points: curved to the tips, sharp at the tips."""
    d = []
    for i in range(1, len(pts)):
        (x0, y0), (x1, y1) = pts[i - 1], pts[i]
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        # bow each side a little outward, away from the segment's midpoint normal
        nx, ny = -(y1 - y0) * 0.18, (x1 - x0) * 0.18
        d.append("Q%.2f,%.2f %.2f,%.2f" % (mx - nx, my - ny, x1, y1))
    return " ".join(d)
