"""Small SVG writer shared by every picture: gradients, shapes and a seeded dice."""

import math
import random


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{v}"')
    return " ".join(out)


def rgb(c, a=None):
    """(r, g, b) or '#hex' to an SVG colour string."""
    if isinstance(c, str):
        return c
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
        self.rng = random.Random(w * 7919 + h)

    # --- bookkeeping -------------------------------------------------------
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

    # --- paint servers -----------------------------------------------------
    def _stops(self, stops):
        s = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1
            s.append(f'<stop offset="{off}" stop-color="{rgb(col)}" stop-opacity="{op}"/>')
        return "".join(s)

    def lin(self, stops, x1, y1, x2, y2):
        i = self.uid("g")
        self.defs.append(
            f'<linearGradient id="{i}" gradientUnits="userSpaceOnUse" '
            f'x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{self._stops(stops)}</linearGradient>'
        )
        return f"url(#{i})"

    def rad(self, stops, cx, cy, r, fx=None, fy=None, sy=1.0):
        i = self.uid("g")
        extra = ""
        if sy != 1.0:
            extra = f' gradientTransform="translate(0 {cy}) scale(1 {sy}) translate(0 {-cy})"'
        f = ""
        if fx is not None:
            f = f' fx="{fx}" fy="{fy}"'
        self.defs.append(
            f'<radialGradient id="{i}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" '
            f'r="{r}"{f}{extra}>{self._stops(stops)}</radialGradient>'
        )
        return f"url(#{i})"

    def blur(self, sd):
        i = self.uid("f")
        self.defs.append(
            f'<filter id="{i}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{sd}"/></filter>'
        )
        return f"url(#{i})"

    def clip(self, inner):
        i = self.uid("c")
        self.defs.append(f'<clipPath id="{i}">{inner}</clipPath>')
        return f"url(#{i})"

    # --- shapes ------------------------------------------------------------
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

    # --- composite helpers -------------------------------------------------
    def glow(self, cx, cy, r, col, op=0.6, sy=1.0):
        self.ellipse(cx, cy, r, r * sy, self.rad([(0, col, op), (0.4, col, op * 0.45), (1, col, 0)], cx, cy, r, sy=sy))

    def vignette(self, strength=0.55, col=(0, 0, 0)):
        w, h = self.w, self.h
        g = self.rad([(0.55, col, 0), (1, col, strength)], w / 2, h / 2, math.hypot(w, h) / 2, sy=h / w * 1.25)
        self.rect(0, 0, w, h, g)

    def render(self):
        head = (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
            f'viewBox="0 0 {self.w} {self.h}">'
        )
        return head + "<defs>" + "".join(self.defs) + "</defs>" + "\n".join(self.body) + "</svg>\n"


def arc_pts(cx, cy, rx, ry, a0, a1, n=24):
    """Points along an elliptical arc, angles in degrees."""
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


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


def smooth_closed(pts):
    """Catmull-Rom through closed points, as cubic Bezier path data."""
    n = len(pts)
    d = f"M{pts[0][0]:.2f},{pts[0][1]:.2f}"
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{c1[0]:.2f},{c1[1]:.2f} {c2[0]:.2f},{c2[1]:.2f} {p2[0]:.2f},{p2[1]:.2f}"
    return d + " Z"
