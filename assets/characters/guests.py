# SPDX-License-Identifier: MIT
"""The five guests of the tournament. Each is drawn facing the viewer's left and flipped, so that
standing at the left of the screen they face the professor and his assistant."""

import math

from svgkit import E, P, op, shade
from face import FaceLook, X
from figure import Figure, Palette, Pose, hand, spiky, tube, tufts
from people import make_head, neck, jacket, shirt_front, collar, tie, hanging_arm


class Guest(Figure):
    mirror = True


# --- guest 1: the semifinal opponent, a smart and sly young man ---------------------------------

class Strategist(Guest):
    size = (300, 456)
    SKIN = "#fbe0cc"
    HAIR = Palette("#8c7cba", -0.35, 0.4)
    SUIT = Palette("#553061", -0.35, 0.25)
    FACE = FaceLook(skin=SKIN, iris="#d0a22a", brow="#5a4a82", male=True, eye_w=(14.0, 19.0), eye_h=15.5,
                    lash=2.6, jaw=0.5)
    neutral = X("open", "normal", "smile", lid=0.15)
    files = {
        "M101B11.png": None,
        "M101B32.png": Pose(X("half", "sly", "smirk", lid=0.32)),
        "M101B54.png": Pose(X("half", "angry", "grin", ("shade",), lid=0.36)),
        "M101B53.png": Pose(X("closed", "worried", "soft", ("sweat",))),
    }

    def head(self, doc, x):
        H = self.HAIR
        rear = P("M-44,-10 C-52,-60 -18,-86 10,-84 C44,-82 60,-56 56,-20 C55,-4 50,10 44,18 L30,10 L30,-10 Z",
                 H.grad(doc, 0, 0, 0.3, 1), 2.2)
        # neat hair with a fringe of long strands swept toward his far side
        tips = [(-38, 18), (-33, -6), (-29, -1), (-24, -14), (-15, -8), (-10, -20), (0, -12), (4, -24), (14, -18),
                (18, -28), (27, -20), (32, -22)]
        edge = " ".join("Q%.1f,%.1f %d,%d" % ((a[0] + b[0]) / 2 - 3, (a[1] + b[1]) / 2, b[0], b[1])
                        for a, b in zip(tips, tips[1:]))
        front = [P("M44,2 C52,-40 40,-80 2,-82 C-34,-84 -50,-60 -46,-24 C-45,-6 -42,8 -38,18 " + edge +
                   " C35,-10 37,-2 38,4 Z", H.grad(doc, 0, 0, 0.2, 1), 2.2),
                 op(P("M-28,-58 C-12,-70 14,-72 30,-60 C18,-64 -4,-64 -20,-52 Z", H.light), 0.7),
                 P("M-10,-26 C-4,-44 6,-60 20,-70 M8,-28 C14,-44 22,-54 34,-58", "none", 1.1, H.dark)]
        return make_head(doc, self.FACE, x, rear, "".join(front), transform="translate(150,94) scale(1.0)")

    def layers(self, doc, expr, swap):
        cx, ys = 146, 180
        suit = self.SUIT.grad(doc, 0, 0, 0.5, 1)
        body = [neck(doc, self.SKIN, cx, 126, ys, 24),
                P("M%d,%d L%d,%d L%d,460 L%d,460 Z" % (cx - 34, ys + 100, cx + 34, ys + 100, cx + 38, cx - 38),
                  "#2a1a30", 2.0),  # trousers
                shirt_front(doc, cx, ys, 330, "#f6f4fb"), collar(cx, ys),
                tie(cx, ys, "#2f7a5a", 100),
                jacket(doc, cx, ys, 62, 70, 470, suit, gap=16, lapel=self.SUIT.dark, flare=6),
                E(cx + 32, ys + 40, 6, 6, "#d03048", 1.4)]  # a rose in the buttonhole
        for y in (ys + 150, ys + 190):
            body.append(E(cx + 6, y, 3, 3, "#1e1024", 1))
        arms = [hanging_arm(doc, suit, "#f6f4fb", self.SKIN, (cx - 56, ys + 12), (cx - 68, ys + 110),
                            (cx - 58, ys + 200)),
                hanging_arm(doc, suit, "#f6f4fb", self.SKIN, (cx + 64, ys + 12), (cx + 92, ys + 100),
                            (cx + 58, ys + 152), hand_kind="fist", ang=160)]
        return [("body", "".join(body)), ("arms", "".join(arms)), ("head", self.head(doc, expr))]


# --- guest 2: the round-1 opponent, a brash sporty young man ------------------------------------

class Athlete(Guest):
    size = (300, 382)
    SKIN = "#f0c39c"
    HAIR = Palette("#d8412c", -0.35, 0.35)
    JACKET = Palette("#d33a3a", -0.35, 0.3)
    FACE = FaceLook(skin=SKIN, iris="#b8461e", brow="#8a2a18", male=True, eye_w=(14.5, 19.5), eye_h=16.5,
                    lash=2.8, jaw=0.8, mouth=(-6.0, 39.0))
    neutral = X("open", "angry", "smile", lid=0.05)
    files = {
        "M102B11.png": None,
        "M102B31.png": Pose(X("open", "angry", "grin", ("sparkles",)), {"armN": "chest"}),
        "M102B41.png": Pose(X("squeeze", "worried", "wavy", ("tears", "gloom"))),
    }

    def head(self, doc, x):
        H = self.HAIR
        pts = spiky(6, -26, 54, 50, 150, 395, 9, 0.34, 0.6, seed=7)
        rear = P("M%.2f,%.2f " % pts[0] + tufts(pts) + " Z", H.grad(doc, 0, 0, 0.3, 1), 2.2)
        crown = spiky(4, -32, 50, 46, 182, 358, 7, 0.3, 0.6, seed=11)
        fr = [(44, -2), (34, -20), (30, 0), (22, -22), (14, -2), (6, -24), (-4, -6), (-12, -26), (-22, -4),
              (-28, -22), (-40, 8)]
        d = "M%.2f,%.2f " % crown[0] + tufts(crown) + " " + " ".join("L%d,%d" % p for p in fr) + " Z"
        front = [P(d, H.grad(doc, 0, 0, 0.2, 1), 2.2),
                 op(P("M-26,-60 C-10,-72 14,-72 30,-60 C18,-64 -4,-64 -20,-52 Z", H.light), 0.6)]
        # headband with its knot tails flying behind
        front.append(P("M-47,-40 C-20,-52 20,-54 51,-40 L51,-29 C20,-43 -20,-41 -47,-28 Z", "#f7f7f7", 1.8))
        front.append(P("M50,-38 C62,-42 72,-36 80,-42 C76,-32 66,-30 52,-32 Z M50,-34 C62,-30 70,-20 78,-20 "
                       "C70,-14 60,-20 50,-28 Z", "#f7f7f7", 1.6))
        front.append(P("M-4,-48 l6,-1 l0,8 l-6,1 Z", "#d33a3a", 1.0))
        return make_head(doc, self.FACE, x, rear, "".join(front), transform="translate(150,104) scale(1.0)")

    def layers(self, doc, expr, swap):
        cx, ys = 146, 180
        J = self.JACKET
        fill = J.grad(doc, 0, 0, 0.5, 1)
        body = [neck(doc, self.SKIN, cx, 130, ys, 26),
                P("M%d,%d L%d,%d L%d,400 L%d,400 Z" % (cx - 30, ys - 12, cx + 30, ys - 12, cx + 32, cx - 32),
                  "#2a2a30", 2.0),
                P("M%d,%d Q%d,%d %d,%d" % (cx - 14, ys - 10, cx, ys + 4, cx + 14, ys - 10), "none", 2.0),
                jacket(doc, cx, ys, 66, 74, 400, fill, gap=20, flare=2)]
        # white stripes down the front and the zip
        body.append(P("M%d,%d L%d,400 M%d,%d L%d,400" % (cx - 22, ys + 20, cx - 18, cx + 22, ys + 20, cx + 18),
                      "none", 4.0, "#f4f4f4"))
        body.append(P("M%d,%d L%d,%d L%d,%d L%d,%d Z" % (cx - 20, ys - 12, cx - 28, ys - 30, cx - 14, ys - 24,
                                                        cx - 10, ys - 10), J.dark, 1.6))
        body.append(P("M%d,%d L%d,%d L%d,%d L%d,%d Z" % (cx + 20, ys - 12, cx + 30, ys - 30, cx + 16, ys - 24,
                                                        cx + 12, ys - 10), J.dark, 1.6))
        return [("body", "".join(body)), ("armF", self.arm(doc, "far", "rest")),
                ("armN", self.arm(doc, "near", swap.get("armN", "rest"))), ("head", self.head(doc, expr))]

    def arm(self, doc, side, variant):
        cx, ys = 146, 180
        fill = self.JACKET.grad(doc, 0, 0, 0.5, 1)
        if side == "far":
            sh, el, wr, ang = (cx - 60, ys + 12), (cx - 74, ys + 100), (cx - 44, ys + 150), 20
        elif variant == "rest":  # fist on the hip
            sh, el, wr, ang = (cx + 68, ys + 12), (cx + 96, ys + 100), (cx + 60, ys + 150), 160
        else:  # thumping his own chest; the elbow swings out over where the forearm rested
            sh, el, wr = (cx + 68, ys + 12), (cx + 98, ys + 114), (cx + 48, ys + 70)
            upper = P(tube([sh, ((sh[0] + el[0]) / 2 + 4, (sh[1] + el[1]) / 2), el], [32, 31, 32], True, True),
                      fill, 2.2)
            fore = hanging_arm(doc, fill, "#f4f4f4", self.SKIN, (el[0] - 2, el[1] - 4), ((el[0] + wr[0]) / 2,
                               (el[1] + wr[1]) / 2 + 4), wr, w=(28, 26, 24), hand_kind="fist", ang=200, s=1.1)
            stripe = P(tube([sh, el], [4, 4], False), "#f4f4f4") + P(tube([el, wr], [4, 4], False), "#f4f4f4")
            cut = fore.index("<g")
            return upper + fore[:cut] + stripe + fore[cut:]
        a = hanging_arm(doc, fill, "#f4f4f4", self.SKIN, sh, el, wr, w=(32, 28, 24), hand_kind="fist", ang=ang,
                        s=1.1)
        stripe = P(tube([sh, el, wr], [4, 4, 4], False), "#f4f4f4")
        cut = a.index("<g")
        return a[:cut] + stripe + a[cut:]

    def limb(self, doc, name, variant):
        return self.arm(doc, "near", variant)


# --- guest 3: the round-2 opponent, a confident and elegant lady --------------------------------

class Lady(Guest):
    size = (300, 362)
    SKIN = "#fde6d8"
    HAIR = Palette("#efc35a", -0.3, 0.45)
    DRESS = Palette("#1d8a6c", -0.35, 0.3)
    FACE = FaceLook(skin=SKIN, iris="#3a6ad0", brow="#b08a3a", eye_w=(15.5, 22.0), eye_h=23.0, lash=3.6)
    neutral = X("open", "normal", "smile", lid=0.12)
    files = {
        "W101B12.png": None,
        "W101B36.png": Pose(X("half", "sly", "smirk", ("blush",), lid=0.28)),
        "W101B42.png": Pose(X("closed", "worried", "sad_open", ("tears", "sweat"))),
    }

    def hair_back(self, doc):
        H = self.HAIR
        d = ("M98,60 C78,90 70,130 80,160 C88,180 70,200 76,226 C82,250 66,270 74,296 C80,316 70,336 78,362 "
             "L228,362 C234,336 222,316 228,296 C236,270 220,250 226,226 C232,200 214,180 222,160 "
             "C232,130 224,90 200,60 Z")
        return P(d, H.grad(doc, 0, 0, 0.4, 1), 2.2) + P(
            "M92,150 C98,176 84,200 90,230 C96,256 82,276 88,300 M212,150 C206,176 222,200 214,230 "
            "C208,256 224,276 216,300",
            "none", 1.2, H.dark)

    def head(self, doc, x):
        H = self.HAIR
        rear = P("M-46,-16 C-56,-64 -18,-88 10,-86 C46,-84 62,-56 58,-18 C57,10 56,30 54,50 L30,40 L30,-10 Z",
                 H.grad(doc, 0, 0, 0.3, 1), 2.2)
        # a side-swept fringe, low over the far brow and rising toward the parting
        d = ("M46,30 C58,-10 50,-74 6,-84 C-36,-88 -58,-60 -52,-20 C-50,8 -54,34 -44,60 C-40,48 -36,32 -33,12 "
             "C-31,2 -28,-4 -24,-6 C-14,-10 -2,-16 8,-24 C16,-30 24,-32 30,-28 C34,-20 36,-4 38,28 Z")
        front = [P(d, H.grad(doc, 0, 0, 0.2, 1), 2.2),
                 op(P("M-30,-58 C-14,-72 14,-72 32,-58 C20,-64 -4,-64 -22,-50 Z", H.light), 0.8),
                 P("M-30,-4 C-20,-30 0,-50 24,-60 M-16,-10 C-4,-30 12,-44 30,-50 M-44,30 C-46,10 -46,-20 -38,-40",
                   "none", 1.1, H.dark),
                 E(38, 22, 3.5, 3.5, "#e8f2ff", 1.2),  # earring
                 E(38, 30, 3, 5, "#3ad0a0", 1.2)]
        return make_head(doc, self.FACE, x, rear, "".join(front), transform="translate(150,94) scale(0.94)")

    def layers(self, doc, expr, swap):
        cx, ys = 146, 172
        D = self.DRESS
        skin_fill = doc.lin([(0, shade(self.SKIN, -0.1)), (0.5, self.SKIN)], 0, 0, 0, 1, box=True)
        body = [neck(doc, self.SKIN, cx, 124, ys, 22),
                P("M%d,%d C%d,%d %d,%d %d,%d L%d,%d L%d,%d C%d,%d %d,%d %d,%d Z" % (
                    cx - 50, ys - 4, cx - 30, ys - 12, cx + 30, ys - 12, cx + 56, ys - 2, cx + 56, ys + 30,
                    cx - 50, ys + 30, cx - 50, ys + 20, cx - 52, ys + 10, cx - 50, ys - 4), skin_fill, 2.0),
                P("M%d,%d C%d,%d %d,%d %d,%d C%d,%d %d,%d %d,%d L%d,400 L%d,400 Z" % (
                    cx - 52, ys + 18, cx - 30, ys + 26, cx - 14, ys + 30, cx, ys + 44, cx + 16, ys + 30,
                    cx + 34, ys + 26, cx + 58, ys + 18, cx + 66, cx - 60), D.grad(doc, 0, 0, 0.5, 1), 2.2),
                P("M%d,%d C%d,%d %d,%d %d,%d" % (cx - 20, ys - 8, cx - 10, ys + 8, cx + 10, ys + 8, cx + 22, ys - 8),
                  "none", 2.0, "#e0b040"),
                E(cx + 1, ys + 6, 4, 5, "#e0405a", 1.4)]
        # a white stole over the arms
        stole = Palette("#f7f4f0", -0.15, 0.5).grad(doc, 0, 0, 0, 1)
        arms = [hanging_arm(doc, skin_fill, None, self.SKIN, (cx - 50, ys + 10), (cx - 60, ys + 100),
                            (cx - 24, ys + 146), w=(24, 20, 16), ang=10, s=0.9),
                hanging_arm(doc, skin_fill, None, self.SKIN, (cx + 56, ys + 10), (cx + 70, ys + 100),
                            (cx + 40, ys + 150), w=(24, 20, 16), ang=170, s=0.9),
                P("M%d,%d C%d,%d %d,%d %d,%d L%d,%d C%d,%d %d,%d %d,%d Z" % (
                    cx - 72, ys + 30, cx - 60, ys - 10, cx - 40, ys + 10, cx - 40, ys + 40, cx - 44, ys + 90,
                    cx - 56, ys + 100, cx - 70, ys + 96, cx - 80, ys + 90), stole, 2.0),
                P("M%d,%d C%d,%d %d,%d %d,%d L%d,%d C%d,%d %d,%d %d,%d Z" % (
                    cx + 80, ys + 30, cx + 70, ys - 10, cx + 48, ys + 10, cx + 48, ys + 40, cx + 52, ys + 90,
                    cx + 64, ys + 100, cx + 80, ys + 96, cx + 90, ys + 90), stole, 2.0)]
        # a folding fan, half open, in her hand
        fx, fy, r = cx + 38, ys + 150, 58
        rim = [(fx + r * math.cos(math.radians(a)), fy + r * math.sin(math.radians(a))) for a in range(-128, -47, 8)]
        d = "M%d,%d L" % (fx, fy) + " L".join("%.1f,%.1f" % p for p in rim) + " Z"
        arms.append(P(d, doc.lin([(0, "#f8ecd0"), (1, "#e8c88a")], 0, 1, 0, 0, box=True), 1.8))
        arms.append(P(" ".join("M%d,%d L%.1f,%.1f" % (fx, fy, x, y) for x, y in rim[1:-1]), "none", 0.9, "#b8903a"))
        band = [(fx + r * 0.8 * math.cos(math.radians(a)), fy + r * 0.8 * math.sin(math.radians(a)))
                for a in range(-128, -47, 8)]
        arms.append(P("M" + " L".join("%.1f,%.1f" % p for p in band), "none", 2.4, "#1d8a6c"))
        arms.append(E(cx + 39, ys + 150, 3, 3, "#d8a040", 1.2))
        arms.append(hand(doc, self.SKIN, cx + 38, ys + 150, 200, "fist", 0.85))
        return [("hair", self.hair_back(doc)), ("body", "".join(body)), ("arms", "".join(arms)),
                ("head", self.head(doc, expr))]


# --- guest 4: the final opponent, a cool and serious young woman --------------------------------

class Duelist(Guest):
    size = (300, 416)
    SKIN = "#fbe4d8"
    HAIR = Palette("#262a44", -0.3, 0.35)
    COAT = Palette("#27335e", -0.35, 0.25)
    FACE = FaceLook(skin=SKIN, iris="#4ab2de", brow="#20243a", eye_w=(15.0, 21.0), eye_h=21.0, lash=3.4)
    neutral = X("open", "focus", "flat", lid=0.18)
    files = {
        "W104B11.png": None,
        "W104B31.png": Pose(X("half", "angry", "smirk", lid=0.3)),
        "W104B43.png": Pose(X("closed", "normal", "soft", ("blush",))),
    }

    def hair_back(self, doc):
        H = self.HAIR
        return P("M100,56 C84,100 82,200 86,300 L88,416 L218,416 L216,300 C220,200 216,100 200,56 Z",
                 H.grad(doc, 0, 0, 0.4, 1), 2.2) + P("M96,160 L92,330 M210,160 L214,340 M200,120 L206,280",
                                                    "none", 1.1, shade(H.base, 0.3))

    def head(self, doc, x):
        H = self.HAIR
        rear = P("M-46,-16 C-56,-64 -18,-88 10,-86 C46,-84 62,-56 58,-18 C57,10 56,40 54,60 L30,40 L30,-10 Z",
                 H.grad(doc, 0, 0, 0.3, 1), 2.2)
        # straight-cut fringe and side locks
        d = ("M46,60 C60,10 50,-76 6,-84 C-36,-88 -56,-60 -50,-20 C-48,10 -50,40 -46,64 L-36,64 C-36,40 -34,20 "
             "-32,-4 L-28,-12 L32,-12 L36,-4 C36,20 36,40 36,60 Z")
        front = [P(d, H.grad(doc, 0, 0, 0.2, 1), 2.2),
                 op(P("M-30,-56 C-14,-70 14,-70 32,-56 C20,-62 -4,-62 -22,-48 Z", "#5a6aa8"), 0.8),
                 P("M-20,-12 L-18,-40 M-4,-12 L-3,-44 M12,-12 L12,-40 M26,-12 L24,-36", "none", 1.1,
                   shade(H.base, 0.3)),
                 P("M38,-40 L50,-44 L48,-34 Z", "#c0d8f0", 1.4)]  # a silver hairpin
        return make_head(doc, self.FACE, x, rear, "".join(front), transform="translate(150,92) scale(0.94)")

    def layers(self, doc, expr, swap):
        cx, ys = 146, 170
        C = self.COAT
        fill = C.grad(doc, 0, 0, 0.5, 1)
        body = [neck(doc, self.SKIN, cx, 124, ys, 22),
                P("M%d,%d L%d,%d L%d,%d L%d,%d Z" % (cx - 16, ys - 20, cx + 16, ys - 20, cx + 18, ys + 10,
                                                   cx - 18, ys + 10), "#f4f6fa", 1.8),  # high white collar
                P("M%d,%d L%d,%d L%d,420 L%d,420 Z" % (cx - 20, ys, cx + 20, ys, cx + 20, cx - 20),
                  shade(C.base, -0.3)),
                jacket(doc, cx, ys, 56, 62, 420, fill, gap=6, flare=10),
                P("M%d,%d L%d,%d" % (cx, ys + 4, cx, 420), "none", 1.6, shade(C.base, -0.5))]
        for i in range(5):
            y = ys + 30 + i * 34
            body.append(E(cx - 14, y, 3.2, 3.2, "#d4dbe8", 1.2) + E(cx + 14, y, 3.2, 3.2, "#d4dbe8", 1.2))
        body.append(P("M%d,%d L%d,%d L%d,%d Z" % (cx - 6, ys + 8, cx + 6, ys + 8, cx, ys + 22), "#3a8ad0", 1.2))
        # arms folded across the chest
        cuff = "#f4f6fa"
        fe, ne = (cx - 58, ys + 104), (cx + 62, ys + 112)
        arms = [P(tube([(cx - 50, ys + 12), (cx - 56, ys + 60), fe], [28, 26, 24], True, True), fill, 2.2),
                P(tube([(fe[0] + 4, fe[1] + 2), (cx - 10, ys + 106), (cx + 34, ys + 96)], [26, 24, 22]), fill, 2.2),
                P(tube([(cx + 58, ys + 12), (cx + 64, ys + 64), ne], [28, 26, 24], True, True), fill, 2.2),
                P(tube([(ne[0] - 4, ne[1] + 2), (cx + 10, ys + 124), (cx - 34, ys + 114)], [26, 24, 22], False),
                  fill, 2.2),
                P(tube([(cx - 26, ys + 117), (cx - 36, ys + 114)], [25, 25], False), cuff, 1.6),
                hand(doc, self.SKIN, cx - 46, ys + 110, 190, "open", 0.85)]
        return [("hair", self.hair_back(doc)), ("body", "".join(body)), ("arms", "".join(arms)),
                ("head", self.head(doc, expr))]


# --- guest 5: the host, a wealthy and theatrical count ------------------------------------------

class Count(Guest):
    size = (300, 448)
    SKIN = "#f3d0b4"
    HAIR = Palette("#4a3226", -0.3, 0.3)
    TAILS = Palette("#26242f", -0.3, 0.25)
    FACE = FaceLook(skin=SKIN, iris="#6a4a2a", brow="#3a2620", male=True, old=True, eye_w=(14.0, 19.0),
                    eye_h=15.0, lash=2.6, jaw=1.3, mouth=(-5.0, 43.0))
    neutral = X("open", "raised", "smile", lid=0.1)
    files = {
        "M104A32.png": None,
        "M104A31.png": Pose(X("open", "raised", "laugh"), {"armF": "raise"}),
        "M104A61.png": Pose(X("wide", "raised", "laugh", ("sparkles",))),
    }
    CX, YS = 150, 184

    def head(self, doc, x):
        H = self.HAIR
        grey = "#b9b6b8"
        rear = P("M-44,-10 C-50,-54 -18,-76 10,-76 C44,-74 60,-52 56,-20 C55,-4 52,14 46,24 L30,10 L30,-10 Z",
                 H.grad(doc, 0, 0, 0.3, 1), 2.2)
        front = [P("M42,4 C50,-36 40,-72 4,-74 C-30,-76 -48,-58 -44,-24 C-42,-14 -40,-4 -36,4 C-36,-16 -34,-32 "
                   "-28,-42 C-20,-48 -10,-46 -4,-38 C4,-48 18,-48 28,-42 C34,-30 38,-14 40,2 Z",
                   H.grad(doc, 0, 0, 0.2, 1), 2.2),
                 P("M-24,-46 C-14,-58 4,-64 30,-62 M-4,-42 C4,-56 20,-60 40,-52 M14,-46 C24,-52 36,-50 44,-40",
                   "none", 1.2, H.light),
                 P("M30,-24 C36,-14 38,-2 38,8 L32,10 C32,0 32,-12 30,-24 Z", grey, 1.4),  # grey temple
                 P("M-36,-22 C-40,-10 -38,2 -36,8 L-32,6 C-34,-4 -34,-14 -36,-22 Z", grey, 1.4)]
        moustache = P("M-4,33 C-10,27 -22,27 -30,31 C-36,34 -42,32 -44,25 C-44,36 -34,41 -26,39 "
                      "C-18,38 -10,37 -4,37 Z M-4,33 C2,27 14,27 22,31 C28,34 34,31 36,24 C37,35 28,41 20,39 "
                      "C12,38 2,37 -4,37 Z", doc.lin([(0, "#6a4a36"), (1, "#3a2620")], 0, 0, 0, 1, box=True), 1.8)
        chin = P("M-10,58 C-6,62 0,62 4,58", "none", 1.2, shade(self.SKIN, -0.3))
        monocle = (E(12, 9, 13, 12, "none", 2.4, "#c8a03a") + op(E(12, 9, 12, 11, "#dff0ff"), 0.25)
                   + P("M24,14 C30,40 26,70 36,92", "none", 1.2, "#c8a03a")
                   + op(P("M5,3 L11,-1", "none", 1.6, "#ffffff"), 0.9))
        return make_head(doc, self.FACE, x, rear, "".join(front), under=chin,
                         over=moustache + monocle, transform="translate(150,94) scale(1.0)")

    def arm_far(self, doc, variant):
        cx, ys = self.CX, self.YS
        fill = self.TAILS.grad(doc, 0, 0, 1, 1)
        if variant == "rest":  # hand resting on the waistcoat
            return hanging_arm(doc, fill, "#f6f2ea", self.SKIN, (cx - 66, ys + 14), (cx - 76, ys + 100),
                               (cx - 30, ys + 140), w=(32, 28, 24), ang=-10)
        if variant == "raise":  # the grand gesture: arm flung up and out
            return hanging_arm(doc, fill, "#f6f2ea", self.SKIN, (cx - 66, ys + 14), (cx - 108, ys - 30),
                               (cx - 122, ys - 92), w=(32, 28, 24), ang=-100)
        raise KeyError(variant)

    def limb(self, doc, name, variant):
        return self.arm_far(doc, variant)

    def layers(self, doc, expr, swap):
        cx, ys = self.CX, self.YS
        T = self.TAILS
        fill = T.grad(doc, 0, 0, 0.5, 1)
        body = [neck(doc, self.SKIN, cx, 130, ys, 28),
                P("M%d,%d C%d,%d %d,%d %d,%d L%d,%d L%d,%d Z" % (
                    cx - 40, ys, cx - 50, ys + 120, cx - 46, ys + 200, cx - 40, 460, cx + 44, 460, cx + 44, ys),
                  "#f4f0e6", 2.0),  # white waistcoat
                P("M%d,%d L%d,%d L%d,%d L%d,%d Z" % (cx - 18, ys - 22, cx + 18, ys - 22, cx + 22, ys + 4,
                                                   cx - 22, ys + 4), "#ffffff", 1.8),  # wing collar
                P("M%d,%d C%d,%d %d,%d %d,%d C%d,%d %d,%d %d,%d Z" % (
                    cx - 12, ys - 4, cx - 20, ys + 20, cx - 10, ys + 40, cx, ys + 44, cx + 10, ys + 40,
                    cx + 20, ys + 20, cx + 12, ys - 4), "#c83840", 1.8),  # cravat
                E(cx, ys + 14, 4, 4, "#f0d060", 1.2),
                jacket(doc, cx, ys, 86, 80, 470, fill, gap=30, lapel=shade(T.base, 0.25), flare=10)]
        for y in (ys + 80, ys + 120, ys + 160):
            body.append(E(cx + 2, y, 3, 3, "#d8c48a", 1.1))
        # the sash across the chest with a star
        body.append(P("M%d,%d L%d,%d L%d,%d L%d,%d Z" % (cx + 60, ys + 4, cx + 82, ys + 22, cx - 60, ys + 210,
                                                       cx - 76, ys + 186), "#b8303a", 2.0))
        body.append(P("M%d,%d L%d,%d" % (cx + 64, ys + 14, cx - 66, ys + 196), "none", 1.6, "#f0d060"))
        star = []
        for i in range(8):
            a = math.radians(i * 45)
            r = 14 if i % 2 == 0 else 7
            star.append((cx + 40 + r * math.cos(a), ys + 60 + r * math.sin(a)))
        body.append(P("M" + " L".join("%.1f,%.1f" % p for p in star) + " Z", "#f2d060", 1.6))
        near = hanging_arm(doc, fill, "#f6f2ea", self.SKIN, (cx + 74, ys + 14), (cx + 92, ys + 110),
                           (cx + 86, ys + 200), w=(32, 28, 24))
        return [("body", "".join(body)), ("armN", near), ("armF", self.arm_far(doc, swap.get("armF", "rest"))),
                ("head", self.head(doc, expr))]
