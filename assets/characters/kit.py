"""Small SVG toolkit shared by every character: documents, gradients, paths, masks."""

INK = "#2a1c25"  # the outline colour of every figure


class Doc:
    """One SVG picture of a fixed canvas size; gradients and masks go into its defs."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.grads = {}
        self.n = 0

    def uid(self, stem):
        self.n += 1
        return "%s%d" % (stem, self.n)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        """A linear gradient; stops are (offset, colour[, opacity]). Returns the fill value."""
        key = ("lin", tuple(map(tuple, stops)), x1, y1, x2, y2, units)
        gid = self.grads.get(key)
        if gid is None:
            gid = self.grads[key] = self.uid("g")
            u = ' gradientUnits="userSpaceOnUse"' if units else ""
            self.defs.append(
                '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                % (gid, x1, y1, x2, y2, u, _stops(stops))
            )
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        key = ("rad", tuple(map(tuple, stops)), cx, cy, r, fx, fy)
        gid = self.grads.get(key)
        if gid is None:
            gid = self.grads[key] = self.uid("r")
            f = ""
            if fx is not None:
                f = ' fx="%s" fy="%s"' % (fx, fy)
            self.defs.append(
                '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
                % (gid, cx, cy, r, f, _stops(stops))
            )
        return "url(#%s)" % gid

    def clip(self, shape):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return cid

    def mask(self, content):
        """A mask made from shapes drawn white (see Silhouette)."""
        mid = self.uid("m")
        self.defs.append(
            '<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">%s</mask>'
            % (mid, self.w, self.h, content)
        )
        return mid

    def svg(self, body):
        return (
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            "<defs>%s</defs>%s</svg>\n"
            % (self.w, self.h, self.w, self.h, "".join(self.defs), body)
        )


def _stops(stops):
    out = []
    for s in stops:
        op = ' stop-opacity="%s"' % s[2] if len(s) > 2 else ""
        out.append('<stop offset="%s" stop-color="%s"%s/>' % (s[0], s[1], op))
    return "".join(out)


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
        return '<path d="%s" fill="%s" stroke="white" stroke-width="%.2f" stroke-linejoin="round" stroke-linecap="round"/>' % (d, f, w)
    s = ""
    if sw:
        s = ' stroke="%s" stroke-width="%.2f" stroke-linejoin="round" stroke-linecap="round"' % (stroke, sw)
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, s, extra)


def E(cx, cy, rx, ry, fill, sw=0, stroke=INK, extra=""):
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


def masked(parts, mask_id):
    return G(parts, extra=' mask="url(#%s)"' % mask_id)






def shade(hex_colour, k):
    """Mixes a colour toward black (k < 0) or white (k > 0)."""
    h = hex_colour.lstrip("#")
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    if k < 0:
        r, g, b = (int(c * (1 + k)) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * k) for c in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)
