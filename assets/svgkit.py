# SPDX-License-Identifier: MIT
"""The SVG kit every picture and every character is drawn with.

One document class, `Svg`: a fixed canvas, its defs (gradients, clips, masks, blurs) and a
body. Pictures append shapes to the body (`s.rect`, `s.path`, ...); characters build markup
strings with `P`, `E` and `G` and hand the whole figure to `render`. Colours are (r, g, b)
tuples or '#hex' strings everywhere.
"""

import math
import random

# --- colours -------------------------------------------------------------------------------


def rgb(c):
    """(r, g, b) or '#hex' to an SVG colour string."""
    if isinstance(c, str):
        return c
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(c1, c2, t):
    """Blends two (r, g, b) colours: t 0 gives c1, 1 gives c2."""
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def shade(hex_colour, k):
    """Mixes a '#hex' colour toward black (k < 0) or white (k > 0)."""
    h = hex_colour.lstrip("#")
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    if k < 0:
        r, g, b = (int(c * (1 + k)) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * k) for c in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


# --- the document --------------------------------------------------------------------------


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{v}"')
    return " ".join(out)


def _stops(stops):
    """Gradient stops from (offset, colour[, opacity])."""
    out = []
    for st in stops:
        op = ' stop-opacity="%s"' % st[2] if len(st) > 2 else ""
        out.append('<stop offset="%s" stop-color="%s"%s/>' % (st[0], rgb(st[1]), op))
    return "".join(out)


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
        self.shared = {}  # key -> id of defs asked for more than once
        self.rng = random.Random(w * 7919 + h)

    # --- bookkeeping ---------------------------------------------------------------------
    def uid(self, p="d"):
        self.n += 1
        return f"{p}{self.n}"

    def seed(self, s):
        self.rng = random.Random(s)

    def r(self, a=0.0, b=1.0):
        return a + (b - a) * self.rng.random()

    def add(self, s):
        self.body.append(s)

    def el(self, tag, **kw):
        self.add(f"<{tag} {_attrs(kw)}/>")

    def open(self, tag="g", **kw):
        self.add(f"<{tag} {_attrs(kw)}>")

    def close(self, tag="g"):
        self.add(f"</{tag}>")

    # --- paint servers and references: each returns the value to put in an attribute ----
    def define(self, stem, make, key=None):
        """Adds make(id) to the defs and returns "url(#id)". With a key, what was defined under
        the same key before is reused."""
        i = self.shared.get(key) if key is not None else None
        if i is None:
            i = self.uid(stem)
            if key is not None:
                self.shared[key] = i
            self.defs.append(make(i))
        return f"url(#{i})"

    def lin(self, stops, x1, y1, x2, y2, box=False):
        """A linear gradient from (x1, y1) to (x2, y2): canvas coordinates, or with box=True
        fractions of the painted shape's bounding box."""
        key = ("lin", tuple(map(tuple, stops)), x1, y1, x2, y2, box)
        units = "" if box else ' gradientUnits="userSpaceOnUse"'
        body = f'{units} x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{_stops(stops)}'
        return self.define("g", lambda i: f'<linearGradient id="{i}"{body}</linearGradient>', key)

    def rad(self, stops, cx, cy, r, fx=None, fy=None, sy=1.0):
        """A radial gradient in canvas coordinates, squashed vertically by sy."""
        key = ("rad", tuple(map(tuple, stops)), cx, cy, r, fx, fy, sy)
        extra = ""
        if sy != 1.0:
            extra = f' gradientTransform="translate(0 {cy}) scale(1 {sy}) translate(0 {-cy})"'
        f = ""
        if fx is not None:
            f = f' fx="{fx}" fy="{fy}"'
        body = f' gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" r="{r}"{f}{extra}>{_stops(stops)}'
        return self.define("g", lambda i: f'<radialGradient id="{i}"{body}</radialGradient>', key)

    def blur(self, sd):
        return self.define("f", lambda i: f'<filter id="{i}" x="-50%" y="-50%" width="200%" height="200%">'
                           f'<feGaussianBlur stdDeviation="{sd}"/></filter>')

    def clip(self, inner):
        return self.define("c", lambda i: f'<clipPath id="{i}">{inner}</clipPath>')

    def mask(self, content):
        """A mask over the whole canvas made from shapes drawn white (see Silhouette)."""
        return self.define("m", lambda i: f'<mask id="{i}" maskUnits="userSpaceOnUse" x="0" y="0" '
                           f'width="{self.w}" height="{self.h}">{content}</mask>')

    # --- shapes into the body --------------------------------------------------------------
    def rect(self, x, y, w, h, fill, **kw):
        self.el("rect", x=x, y=y, width=w, height=h, fill=rgb(fill), **kw)

    def circle(self, cx, cy, r, fill, **kw):
        self.el("circle", cx=cx, cy=cy, r=r, fill=rgb(fill), **kw)

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=rgb(fill), **kw)

    def poly(self, pts, fill, **kw):
        p = " ".join(f"{x:.2f},{y:.2f}" for x, y in pts)
        self.el("polygon", points=p, fill=rgb(fill), **kw)

    def line(self, x1, y1, x2, y2, stroke, width=1, **kw):
        self.el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=rgb(stroke), stroke_width=width, **kw)

    def path(self, d, fill="none", **kw):
        if "stroke" in kw:
            kw["stroke"] = rgb(kw["stroke"])
        self.el("path", d=d, fill=rgb(fill), **kw)

    def glow(self, cx, cy, r, col, op=0.6, sy=1.0):
        self.ellipse(cx, cy, r, r * sy, self.rad([(0, col, op), (0.4, col, op * 0.45), (1, col, 0)], cx, cy, r, sy=sy))

    def vignette(self, strength=0.55, col=(0, 0, 0)):
        w, h = self.w, self.h
        g = self.rad([(0.55, col, 0), (1, col, strength)], w / 2, h / 2, math.hypot(w, h) / 2, sy=h / w * 1.25)
        self.rect(0, 0, w, h, g)

    def render(self, markup=""):
        """The whole document: the body, then any markup given here."""
        head = (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
            f'viewBox="0 0 {self.w} {self.h}">'
        )
        return head + "<defs>" + "".join(self.defs) + "</defs>" + "\n".join(self.body) + markup + "</svg>\n"


# --- markup strings ------------------------------------------------------------------------

INK = "#2a1c25"  # the outline colour of every figure, the default stroke of P and E

# While a silhouette is being drawn (for a mask), every shape is painted solid white and
# slightly fattened, so a patch made with it covers the antialiased rim of the original.
_silhouette = [0]


class Silhouette:
    def __init__(self, grow=3.0):
        self.grow = grow

    def __enter__(self):
        _silhouette.append(self.grow)

    def __exit__(self, *a):
        _silhouette.pop()


def P(d, fill="none", sw=0, stroke=INK, extra=""):
    """One path. sw 0 means no outline."""
    grow = _silhouette[-1]
    if grow:
        if fill == "none" and not sw:
            return ""
        w = (sw or 0) + grow * 2
        f = "white" if fill != "none" else "none"
        return ('<path d="%s" fill="%s" stroke="white" stroke-width="%.2f" stroke-linejoin="round" '
                'stroke-linecap="round"/>' % (d, f, w))
    s = ""
    if sw:
        s = ' stroke="%s" stroke-width="%.2f" stroke-linejoin="round" stroke-linecap="round"' % (stroke, sw)
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, s, extra)


def E(cx, cy, rx, ry, fill, sw=0, stroke=INK, extra=""):
    """An ellipse as a path, so it takes part in silhouettes like any other shape."""
    d = "M%.2f,%.2f a%.2f,%.2f 0 1,0 %.2f,0 a%.2f,%.2f 0 1,0 %.2f,0 Z" % (
        cx - rx, cy, rx, ry, 2 * rx, rx, ry, -2 * rx)
    return P(d, fill, sw, stroke, extra)


def G(parts, transform=None, extra=""):
    t = ' transform="%s"' % transform if transform else ""
    if isinstance(parts, str):
        parts = [parts]
    return "<g%s%s>%s</g>" % (t, extra, "".join(parts))


def op(parts, opacity):
    if _silhouette[-1]:
        return G(parts)
    return G(parts, extra=' opacity="%s"' % opacity)


def masked(parts, mask):
    """Parts shown only through a mask made by Svg.mask."""
    return G(parts, extra=' mask="%s"' % mask)


def clipped(parts, clip):
    """Parts cut to a clip path made by Svg.clip."""
    return G(parts, extra=' clip-path="%s"' % clip)


# --- geometry ------------------------------------------------------------------------------


def arc_pts(cx, cy, rx, ry, a0, a1, n=24):
    """Points along an elliptical arc, angles in degrees."""
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def catmull(pts, closed=False):
    """Catmull-Rom through the points as cubic Bezier path commands (without the first M).
    Open curves end at their first and last points; closed ones come back to the first."""
    n = len(pts)
    out = []
    for i in range(n if closed else n - 1):
        p1, p2 = pts[i], pts[(i + 1) % n]
        if closed:
            p0, p3 = pts[i - 1], pts[(i + 2) % n]
        else:
            p0 = pts[i - 1] if i > 0 else p1
            p3 = pts[i + 2] if i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append("C%.2f,%.2f %.2f,%.2f %.2f,%.2f" % (c1 + c2 + p2))
    return " ".join(out)


def smooth_closed(pts):
    """A closed smooth outline through the points, as path data."""
    return "M%.2f,%.2f %s Z" % (pts[0][0], pts[0][1], catmull(pts, True))


def blob_path(cx, cy, r, wobble, n, rng, phase=0.0):
    """A closed smooth organic outline: a circle whose radius wobbles."""
    amps = [(rng.random() * wobble, rng.random() * 6.283) for _ in range(3)]
    pts = []
    for i in range(n):
        a = 6.2832 * i / n + phase
        rr = r
        for k, (amp, ph) in enumerate(amps):
            rr += amp * math.sin((k + 2) * a + ph)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return smooth_closed(pts)
