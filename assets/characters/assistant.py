# SPDX-License-Identifier: MIT
"""The professor's assistant: a lively young woman, lab coat over a teal top, auburn ponytail."""

from svgkit import E, G, P, op, shade
from face import FaceLook, X, skin_base, features, brows, extras_over, fringe_shadow
from figure import Figure, Pose, Palette, hand, tube

SKIN = "#ffe2cf"
HAIR = Palette("#d8703a", -0.3, 0.35)
TOP = Palette("#3bb3a3", -0.3, 0.3)
SKIRT = Palette("#37426f", -0.3, 0.25)
COAT = Palette("#f1f4f8", -0.14, 0.6)
RIBBON = "#e0405a"
WOOD = Palette("#c99a62", -0.32, 0.3)
SLATE = "#2c423e"
PAPER = "#f8f3e2"
CHALK = "#e6eee8"
TIGHTS = "#343a52"

FACE = FaceLook(skin=SKIN, iris="#2f9a6a", brow="#8a3a1c", eye_w=(15.5, 22.5), eye_h=24.0)
HEAD = "translate(92,78) scale(0.86)"

# the near arm: shoulder, elbow, wrist
SHOULDER_N, ELBOW_N = (146, 156), (154, 238)

# The little board she holds at her waist. On the play screen the game prints the level
# number on its slate (canvas 80..112 x 282..314) and the level label and gauge on its paper
# (20..170 x 320..356), so both always sit on one plain colour: light on the dark slate,
# violet on the pale paper. Her hands hold it by the sides, clear of both.
BOARD = (12, 270, 186, 366)  # outer edge of the frame
SLATE_Y, PAPER_Y = (276, 315), (318, 361)


def hair_rear(doc):
    fill = HAIR.grad(doc, 0, 0, 0.3, 1)
    return P("M-44,-20 C-52,-62 -20,-86 10,-84 C42,-82 60,-56 57,-22 C56,0 52,18 46,30 "
             "C40,26 34,22 30,18 L30,-10 Z", fill, 2.2)


def hair_front(doc):
    fill = HAIR.grad(doc, 0, 0, 0.2, 1)
    d = ("M44,-6 C52,-40 40,-80 4,-82 C-30,-84 -52,-60 -47,-22 C-46,4 -45,30 -39,50 "
         "C-36,34 -34,20 -32,2 "
         "Q-31,-8 -26,-2 Q-26,-14 -19,-12 Q-16,-4 -14,-2 Q-12,-14 -6,-20 "
         "Q-4,-10 0,-8 Q2,-16 8,-22 Q12,-10 16,-6 Q18,-16 22,-22 Q26,-12 30,-4 "
         "Q32,-12 34,-16 Q38,-8 38,8 Q42,2 44,-6 Z")
    out = [P(d, fill, 2.2)]
    # shine band across the crown
    out.append(op(P("M-30,-56 C-16,-70 12,-72 30,-60 C20,-64 -4,-64 -22,-50 Z", HAIR.light), 0.8))
    # strand lines
    out.append(P("M-6,-20 C-8,-40 -4,-60 6,-76 M16,-8 C14,-30 16,-50 22,-66 M-26,-6 C-30,-30 -26,-50 -18,-66",
                 "none", 1.1, HAIR.dark))
    # a hair clip on the far side
    out.append(P("M-40,-26 L-30,-32 L-28,-28 L-38,-22 Z", "#ffd23a", 1.4))
    return "".join(out)


def head(doc, x):
    front = hair_front(doc)
    parts = [hair_rear(doc), skin_base(doc, FACE), fringe_shadow(doc, FACE, front), features(doc, FACE, x), front,
             brows(FACE, x), extras_over(FACE, x)]
    return G(parts, HEAD)


def ponytail(doc):
    fill = HAIR.grad(doc, 0, 0, 1, 1)
    d = ("M122,30 C150,14 186,30 190,72 C194,112 184,160 170,214 C166,180 168,150 160,128 "
         "C172,168 160,196 150,222 C154,180 150,130 136,96 C132,80 124,60 118,50 Z")
    return (P(d, fill, 2.2) + P("M140,44 C162,60 172,100 168,150 M150,60 C160,90 160,130 156,170",
                                  "none", 1.1, HAIR.dark)
            + P("M118,32 C126,24 136,26 138,36 C140,46 130,52 122,48 Z", RIBBON, 1.8))


def legs(doc):
    # dark tights: on the title the copyright line runs across them, light cyan
    fill = doc.lin([(0, shade(TIGHTS, 0.12)), (1, shade(TIGHTS, -0.2))], 0, 0, 1, 0, box=True)
    return (P("M66,320 C64,350 66,380 70,400 L98,400 C98,380 100,350 101,320 Z", fill, 2.0)
            + P("M101,320 C102,350 104,380 106,400 L134,400 C136,380 138,350 136,320 Z", fill, 2.0))


def torso(doc):
    neck = doc.lin([(0, shade(SKIN, -0.18)), (0.5, SKIN)], 0, 0, 0, 1, box=True)
    out = [P("M83,108 L85,142 L110,142 L108,104 Z", neck, 2.0)]
    # teal top
    out.append(P("M60,152 C72,142 84,140 96,146 C108,140 122,140 136,150 C142,180 140,220 132,258 "
                 "L68,258 C62,220 58,180 60,152 Z", TOP.grad(doc), 2.2))
    out.append(P("M84,141 C90,152 104,152 110,141", "none", 2.0))  # neckline
    out.append(P("M84,141 C90,150 104,150 110,141 C104,146 90,146 84,141 Z", shade(SKIN, -0.15)))
    # a little flask printed on the top
    out.append(P("M94,160 L102,160 L102,170 L110,186 C111,189 109,191 106,191 L90,191 C87,191 85,189 86,186 "
                 "L94,170 Z", "#eafaf6", 1.4, "#1f6f66"))
    out.append(P("M89,182 L107,182 L109,187 C109,189 108,190 106,190 L90,190 C88,190 87,189 87,187 Z", "#ffd24a"))
    out.append(E(97, 185, 1.6, 1.6, "#ffffff") + E(102, 187, 1.1, 1.1, "#ffffff"))
    out.append(P("M104,180 C118,176 126,180 130,190", "none", 1.0, TOP.dark))
    # skirt
    out.append(P("M66,252 L134,252 L156,346 C120,354 82,354 44,346 Z", SKIRT.grad(doc), 2.2))
    out.append(P("M82,256 L70,348 M98,256 L96,352 M116,256 L124,351 M130,256 L146,348", "none", 1.3,
                 SKIRT.dark))
    out.append(P("M66,252 L134,252 L135,262 L65,262 Z", shade(SKIRT.base, -0.2), 1.6))
    return "".join(out)


def coat(doc):
    fill = COAT.grad(doc, 0, 0, 0.6, 1)
    out = []
    # far half (viewer's left); both halves end behind the board, leaving the legs below it
    out.append(P("M84,138 C70,142 54,146 44,154 C36,200 34,290 30,364 L68,364 C67,330 66,300 66,250 "
                 "C66,220 70,190 76,170 C78,158 82,148 84,138 Z", fill, 2.2))
    # near half
    out.append(P("M110,138 C126,142 142,144 152,152 C162,200 166,290 172,364 L133,364 C134,330 134,300 "
                 "134,250 C134,220 130,190 124,170 C120,158 114,148 110,138 Z", fill, 2.2))
    # lapels
    out.append(P("M84,138 C80,150 74,168 70,196 L80,180 L76,172 C80,160 84,150 86,142 Z", COAT.dark, 1.6))
    out.append(P("M110,138 C116,150 124,166 130,194 L120,180 L124,172 C120,160 114,150 108,142 Z",
                 COAT.dark, 1.6))
    # pocket and a pen on the near side
    out.append(P("M140,290 L166,288 L168,318 L142,320 Z", "none", 1.4, shade(COAT.base, -0.3)))
    out.append(P("M146,280 L149,280 L150,300 L147,300 Z", "#3a6fd0", 1.0))
    return "".join(out)


def _box(x0, y0, x1, y1, r):
    return ("M%d,%d H%d Q%d,%d %d,%d V%d Q%d,%d %d,%d H%d Q%d,%d %d,%d V%d Q%d,%d %d,%d Z"
            % (x0 + r, y0, x1 - r, x1, y0, x1, y0 + r, y1 - r, x1, y1, x1 - r, y1, x0 + r, x0, y1, x0, y1 - r,
               y0 + r, x0, y0, x0 + r, y0))


def board(doc):
    x0, y0, x1, y1 = BOARD
    rim = shade(WOOD.base, -0.5)
    out = [P(_box(x0, y0, x1, y1, 6), WOOD.grad(doc, 0, 0, 0.2, 1), 2.2)]
    out.append(P(_box(x0 + 5, SLATE_Y[0], x1 - 5, SLATE_Y[1], 2), SLATE, 1.2, rim))
    out.append(P(_box(x0 + 4, PAPER_Y[0], x1 - 4, PAPER_Y[1], 2), PAPER, 1.2, rim))
    # chalk doodles in the slate's corners, well away from where the number goes: an amoeba
    # on the left, three bacteria on the right
    out.append(op(P("M36,296 C34,286 44,282 50,286 C56,282 64,288 60,295 C64,302 56,308 48,305 "
                    "C40,309 34,304 36,296 Z M46,293 a3,3 0 1,0 6,0 a3,3 0 1,0 -6,0", "none", 1.3, CHALK), 0.6))
    for cx, cy in ((136, 290), (148, 299), (139, 305)):
        out.append(op(E(cx, cy, 3.2, 2.2, "none", 1.2, CHALK), 0.6))
    return "".join(out)


def arm(doc, side, variant):
    fill = COAT.grad(doc, 0, 0, 1, 1)
    if side == "far":  # down and out to the board's left side
        pts = [(50, 160), (34, 232), (14, 282)]
        sleeve = P(tube(pts, [28, 24, 19], False, True), fill, 2.2)
        cuff = P(tube([(17, 274), (12, 288)], [22, 21], False), COAT.dark, 1.6)
        return sleeve + cuff + hand(doc, SKIN, 14, 297, 10, "open", 0.9)
    if variant == "rest":  # the same on the right, the hand mirrored so its thumb is on top
        pts = [SHOULDER_N, (164, 232), (184, 282)]
        sleeve = P(tube(pts, [30, 25, 19], False, True), fill, 2.2)
        cuff = P(tube([(181, 274), (186, 288)], [22, 21], False), COAT.dark, 1.6)
        return sleeve + cuff + G(hand(doc, SKIN, 0, 0, 10, "open", 0.9), "translate(184,297) scale(-1,1)")
    if variant == "fist":  # a clenched fist in front of the chest
        upper = P(tube([SHOULDER_N, (152, 200), ELBOW_N], [30, 28, 26], True, True), fill, 2.2)
        fore = P(tube([(152, 240), (144, 218), (134, 200)], [26, 24, 22], False), fill, 2.2)
        cuff = P(tube([(138, 206), (132, 196)], [24, 23], False), COAT.dark, 1.6)
        return upper + fore + cuff + hand(doc, SKIN, 127, 184, -20, "fist", 1.15)
    raise KeyError(variant)


class Assistant(Figure):
    size = (200, 390)
    neutral = X("open", "normal", "smile")
    files = {
        "WA11.png": None,
        "WA13up.png": Pose(X("open", "angry", "open", ("sparkles",)), {"armN": "fist"}),
        "WA12up.png": Pose(X("open", "raised", "gasp", ("sweat",), lid=-0.08)),
        "WA32up.png": Pose(X("happy", "raised", "laugh", ("blush", "sparkles"))),
        "WA43up.png": Pose(X("closed", "worried", "sad_open", ("tears", "gloom")), restore=(("armN", "fist"),)),
        "WA51up.png": Pose(X("sparkle", "raised", "open", ("blush", "excl"))),
    }

    def limb(self, doc, name, variant):
        return arm(doc, "near" if name == "armN" else "far", variant)

    def layers(self, doc, expr, swap):
        return [
            ("ponytail", ponytail(doc)),
            ("legs", legs(doc)),
            ("torso", torso(doc)),
            ("coat", coat(doc)),
            ("board", board(doc)),
            ("armF", arm(doc, "far", "rest")),
            ("armN", arm(doc, "near", swap.get("armN", "rest"))),
            ("head", head(doc, expr)),
        ]
