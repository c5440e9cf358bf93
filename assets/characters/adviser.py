# SPDX-License-Identifier: MIT
"""The setup adviser: an assistant researcher with a navy bob, a lavender cardigan and a clipboard."""

from svgkit import G, P, op
from face import FaceLook, X
from figure import Figure, Palette, hand, tube
from people import make_head, neck, jacket, shirt_front

SKIN = "#ffe6d6"
HAIR = Palette("#34406e", -0.35, 0.35)
CARDIGAN = Palette("#a08ccc", -0.3, 0.3)
SKIRT = Palette("#5b5d6e", -0.3, 0.25)
FACE = FaceLook(skin=SKIN, iris="#7a58c0", brow="#2a3358", eye_w=(15.0, 21.0), eye_h=22.0)


def hair_rear(doc):
    return P("M-46,-20 C-54,-66 -16,-88 12,-86 C46,-84 62,-56 58,-18 C57,10 54,30 52,46 L30,42 L30,-10 Z",
             HAIR.grad(doc, 0, 0, 0.3, 1), 2.2)


def hair_front(doc):
    fill = HAIR.grad(doc, 0, 0, 0.2, 1)
    d = ("M52,44 C58,0 52,-72 4,-84 C-40,-84 -58,-50 -51,-10 C-49,14 -49,30 -47,48 L-33,46 "
         "C-35,30 -34,10 -31,-6 Q-26,-12 -22,-6 Q-18,-16 -11,-12 Q-6,-20 0,-12 Q6,-20 12,-10 "
         "Q18,-18 24,-6 Q30,-12 34,-2 C37,14 37,30 36,44 Z")
    out = [P(d, fill, 2.2)]
    out.append(op(P("M-32,-54 C-16,-68 14,-70 32,-56 C20,-62 -4,-62 -24,-48 Z", HAIR.light), 0.7))
    out.append(P("M-40,-40 C-20,-70 20,-74 44,-48", "none", 5.0, "#f4f4f8"))  # hairband
    out.append(P("M-40,-40 C-20,-70 20,-74 44,-48", "none", 1.0, "#9a9ab0"))
    return "".join(out)


def body(doc):
    out = [neck(doc, SKIN, 96, 108, 152, 22)]
    out.append(shirt_front(doc, 96, 154, 262, "#fbfbff", 22))
    out.append(P("M86,146 L96,158 L106,146 L108,152 L96,164 L84,152 Z", "#ffffff", 1.4))
    out.append(P("M96,160 L84,154 L86,170 Z M96,160 L108,154 L106,170 Z", "#2f3f80", 1.4))
    out.append(P("M60,258 L134,258 L140,400 L56,400 Z", SKIRT.grad(doc), 2.2))
    out.append(jacket(doc, 96, 156, 48, 56, 300, CARDIGAN.grad(doc, 0, 0, 0.5, 1), gap=14, flare=4))
    out.append(P("M86,210 l0,0 M82,232 l0,0", "none", 1))
    return "".join(out)


def arms_and_board(doc):
    fill = CARDIGAN.grad(doc, 0, 0, 1, 1)
    out = [P(tube([(150, 166), (158, 244), (150, 318)], [26, 23, 19], False, True), fill, 2.2)]
    out.append(P(tube([(151, 308), (150, 320)], [22, 22], False), CARDIGAN.dark, 1.6))
    out.append(hand(doc, SKIN, 150, 332, 92, "open", 0.85))
    out.append(P(tube([(48, 166), (38, 238), (70, 268)], [26, 23, 19], False, True), fill, 2.2))
    # clipboard held against the chest
    board = [P("M-34,-46 L34,-46 L34,46 L-34,46 Z", "#b07a48", 2.0),
             P("M-28,-38 L28,-38 L28,42 L-28,42 Z", "#fbfbf6", 1.2, "#9a8c70"),
             P("M-12,-50 L12,-50 L12,-38 L-12,-38 Z", "#b8bcc8", 1.6)]
    for i in range(6):
        board.append(P("M-22,%d L%d,%d" % (-26 + i * 11, 22 - (i % 3) * 8, -26 + i * 11), "none", 1.2, "#8a9ab8"))
    board.append(P("M-22,30 l6,6 l12,-14", "none", 2.0, "#d04050"))
    out.append(G(board, "translate(98,226) rotate(-7)"))
    out.append(hand(doc, SKIN, 76, 268, -30, "open", 0.85))
    return "".join(out)


class Adviser(Figure):
    size = (190, 390)
    neutral = X("open", "normal", "smile_open")
    files = {"WB11.png": None}

    def layers(self, doc, expr, swap):
        head = make_head(doc, FACE, expr, hair_rear(doc), hair_front(doc), transform="translate(92,80) scale(0.86)")
        return [("body", body(doc)), ("arms", arms_and_board(doc)), ("head", head)]
