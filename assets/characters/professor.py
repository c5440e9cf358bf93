# SPDX-License-Identifier: MIT
"""The professor: an old scientist with wild grey hair, a beard, round glasses and a white coat."""

from svgkit import E, G, P, op, shade
from face import FaceLook, X, skin_base, features, brows, extras_over, mouth
from figure import Figure, Pose, Palette, hand, spiky, tube, tufts

SKIN = "#f5d5bd"
HAIR = Palette("#d3d6dc", -0.3, 0.5)
COAT = Palette("#f2f4f6", -0.15, 0.6)
VEST = Palette("#8b5a36", -0.3, 0.25)
SHIRT = "#d4e6f6"
TIE = "#c8363a"
TROUSERS = "#4a4b58"

FACE = FaceLook(skin=SKIN, iris="#5a4636", brow="#8e939c", male=True, old=True, eye_w=(14.0, 19.0),
                eye_h=15.0, lash=2.6, jaw=1.0, mouth=(-5.0, 41.0))
HEAD = "translate(88,100) scale(0.97)"
SHOULDER_N, ELBOW_N = (150, 188), (160, 284)


def hair_rear(doc):
    fill = HAIR.grad(doc, 0, 0, 0.3, 1)
    pts = spiky(8, -24, 58, 50, 140, 410, 11, 0.36, 0.7, seed=3)
    d = "M%.2f,%.2f " % pts[0] + tufts(pts) + " Z"
    return P(d, fill, 2.2)


def beard(doc):
    fill = HAIR.grad(doc, 0, 0, 0, 1)
    d = ("M32,6 C34,30 24,56 -4,70 C-26,64 -36,42 -36,12 C-32,22 -28,30 -20,33 C-12,29 0,29 12,33 "
         "C20,29 28,20 32,6 Z")
    out = [P(d, fill, 2.0)]
    out.append(P("M-18,56 l3,6 M-8,60 l1,7 M4,58 l-1,7 M14,50 l-3,6", "none", 1.0, HAIR.dark))
    return "".join(out)


def moustache(doc):
    fill = HAIR.grad(doc, 0, 0, 0, 1)
    return P("M-24,37 C-19,28 -9,27 -4,32 C0,27 12,27 17,35 C10,36 2,35 -4,35 C-10,37 -18,38 -24,37 Z",
             fill, 1.8)


def hair_front(doc):
    fill = HAIR.grad(doc, 0, 0, 0.2, 1)
    out = []
    # tufts over the temples and the crown; the forehead stays bare
    out.append(P("M-36,-16 C-48,-24 -52,-40 -44,-50 C-40,-40 -36,-34 -30,-34 C-34,-28 -36,-22 -36,-16 Z",
                 fill, 2.0))
    out.append(P("M30,-8 C40,-16 46,-30 42,-44 C50,-34 58,-30 62,-34 C58,-20 50,-6 36,4 Z", fill, 2.0))
    out.append(P("M-26,-44 C-20,-60 0,-66 20,-58 C30,-52 36,-44 38,-36 C30,-44 20,-50 8,-48 "
                 "C0,-52 -12,-52 -26,-44 Z", fill, 2.0))
    # forehead lines
    out.append(P("M-16,-30 Q-2,-34 14,-30 M-12,-23 Q0,-26 12,-23", "none", 1.0, shade(SKIN, -0.3)))
    return "".join(out)


def glasses(doc):
    frame = "#3a2c26"
    glass = op([E(12, 9, 13, 11, "#cfe8ff"), E(-19, 9, 8.5, 10.5, "#cfe8ff")], 0.25)
    rims = (E(12, 9, 13, 11, "none", 2.2, frame) + E(-19, 9, 8.5, 10.5, "none", 2.0, frame)
            + P("M-10.5,7 Q-5,3 -1,6", "none", 2.0, frame) + P("M25,7 L36,3", "none", 2.0, frame))
    glare = op(P("M4,4 L10,0 M14,17 L20,12 M-24,6 L-20,2", "none", 1.6, "#ffffff"), 0.9)
    return glass + rims + glare


def head(doc, x):
    wrinkles = P("M-20,26 Q-24,34 -22,40 M18,24 Q22,32 20,38", "none", 1.1, shade(SKIN, -0.3))
    parts = [hair_rear(doc), skin_base(doc, FACE), wrinkles, beard(doc), features(doc, FACE, x),
             moustache(doc), hair_front(doc), brows(FACE, x), glasses(doc), extras_over(FACE, x)]
    # the mouth shows below the moustache when it opens
    if x.mouth not in ("smile", "soft", "flat", "frown", "smirk", "wavy"):
        parts.insert(-4, mouth(doc, FACE, x))
    return G(parts, HEAD)


def legs(doc):
    return P("M66,330 L62,440 L124,440 L118,330 Z", TROUSERS, 2.0) + P("M92,360 L92,440", "none", 1.2,
                                                                        shade(TROUSERS, -0.4))


def torso(doc):
    neck = doc.lin([(0, shade(SKIN, -0.2)), (0.6, SKIN)], 0, 0, 0, 1, box=True)
    out = [P("M74,130 L76,172 L104,172 L102,128 Z", neck, 2.0)]
    out.append(P("M70,170 C80,164 100,164 112,170 L116,340 L66,340 Z", SHIRT, 2.0))
    # waistcoat
    out.append(P("M68,196 C74,214 84,232 90,246 C96,232 106,214 114,196 L118,338 C100,346 82,346 64,338 Z",
                 VEST.grad(doc), 2.0))
    for y in (262, 286, 310):
        out.append(E(91, y, 2.6, 2.6, "#e8c86a", 1.2))
    out.append(P("M64,338 C82,346 100,346 118,338 L116,350 C98,356 82,356 66,350 Z", shade(VEST.base, -0.2),
                 1.6))
    # shirt collar and bow tie
    out.append(P("M76,166 L86,182 L92,172 L98,182 L106,166 Z", "#ffffff", 1.6))
    out.append(P("M91,178 L78,170 L78,190 Z M91,178 L104,170 L104,190 Z", TIE, 1.6))
    out.append(E(91, 180, 4, 4, shade(TIE, -0.2), 1.4))
    return "".join(out)


def coat(doc):
    fill = COAT.grad(doc, 0, 0, 0.6, 1)
    out = []
    out.append(P("M78,160 C64,168 46,174 34,184 C26,240 22,330 16,440 L68,440 C66,380 64,340 64,300 "
                 "C64,260 66,220 70,196 C72,184 74,172 78,160 Z", fill, 2.2))
    out.append(P("M104,160 C120,166 140,172 156,180 C166,240 170,330 176,440 L116,440 C118,380 118,340 "
                 "118,300 C118,260 116,220 112,196 C110,184 108,172 104,160 Z", fill, 2.2))
    # stand collar and lapels
    out.append(P("M78,160 C72,150 70,142 72,136 C80,146 88,152 92,156 L78,176 Z", COAT.light, 1.8))
    out.append(P("M104,160 C112,150 114,142 112,136 C104,146 96,152 92,156 L104,176 Z", COAT.light, 1.8))
    out.append(P("M78,176 L66,230 L76,222 L72,214 L80,184 Z", COAT.dark, 1.4))
    out.append(P("M104,176 L116,230 L106,222 L110,214 L102,184 Z", COAT.dark, 1.4))
    # breast pocket with pens, hip pocket on the near side
    out.append(P("M126,226 L150,224 L151,246 L127,248 Z", "none", 1.4, shade(COAT.base, -0.3)))
    out.append(P("M131,216 l3,0 l0,14 l-3,0 Z M137,218 l3,0 l0,12 l-3,0 Z", "#d04040", 1.0))
    out.append(P("M126,336 L166,332 L168,372 L128,376 Z", "none", 1.6, shade(COAT.base, -0.3)))
    return "".join(out)


def arm(doc, side, variant):
    fill = COAT.grad(doc, 0, 0, 1, 1)
    if side == "far":
        s = P(tube([(42, 190), (30, 284), (34, 372)], [32, 28, 24], False, True), fill, 2.2)
        cuff = P(tube([(33, 362), (34, 376)], [26, 26], False), COAT.dark, 1.6)
        return s + cuff + hand(doc, SKIN, 35, 386, 88, "open", 1.0)
    upper = P(tube([SHOULDER_N, (156, 236), ELBOW_N], [32, 30, 28], True, True), fill, 2.2)
    if variant == "rest":  # hand in the coat pocket
        fore = P(tube([ELBOW_N, (154, 316), (144, 346)], [28, 26, 24], False), fill, 2.2)
        lip = P("M126,336 L166,332 L166,340 L127,344 Z", COAT.grad(doc, 0, 0, 0, 1), 1.6)
        return upper + fore + lip
    if variant == "point":  # index finger raised beside the shoulder
        fore = P(tube([(160, 276), (156, 244), (150, 214)], [28, 26, 23], False), fill, 2.2)
        cuff = P(tube([(152, 220), (149, 208)], [26, 25], False), COAT.dark, 1.6)
        return upper + fore + cuff + hand(doc, SKIN, 147, 192, -8, "point", 1.15)
    if variant == "chin":  # stroking the beard
        fore = P(tube([(158, 278), (142, 226), (122, 186)], [28, 26, 23], False), fill, 2.2)
        cuff = P(tube([(125, 192), (118, 180)], [26, 25], False), COAT.dark, 1.6)
        return upper + fore + cuff + hand(doc, SKIN, 108, 163, 215, "fist", 1.1)
    raise KeyError(variant)


class Professor(Figure):
    size = (190, 430)
    neutral = X("open", "normal", "smile")
    files = {
        "MA31.png": None,
        "MA13up.png": Pose(X("open", "raised", "open"), {"armN": "point"}),
        "MA22up.png": Pose(X("wide", "raised", "o", ("shock",))),
        "MA32up.png": Pose(X("happy", "raised", "laugh", ("sparkles",))),
        "MA52up.png": Pose(X("open", "worried", "wavy", ("sweat",), lid=0.15)),
        "MA63up.png": Pose(X("closed", "worried", "flat", ("gloom", "sweat"))),
        "MA11up.png": Pose(X("open", "focus", "flat", lid=0.2), {"armN": "chin"}),
    }

    def limb(self, doc, name, variant):
        return arm(doc, "near", variant)

    def layers(self, doc, expr, swap):
        v = swap.get("armN", "rest")
        out = [("legs", legs(doc)), ("torso", torso(doc)), ("coat", coat(doc)),
               ("armF", arm(doc, "far", "rest"))]
        if v == "chin":
            return out + [("head", head(doc, expr)), ("armN", arm(doc, "near", v))]
        return out + [("armN", arm(doc, "near", v)), ("head", head(doc, expr))]
