# SPDX-License-Identifier: MIT
"""Renders every character picture: python3 gen_characters.py OUT_DIR SVG_DIR [--rsvg=PATH] [NAME...]

Each figure is written as SVG into SVG_DIR, then rendered by rsvg-convert into OUT_DIR as
a PNG with alpha under the exact name the game loads.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing may be written beside the sources
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.dirname(HERE)]  # the figures here, the SVG kit in assets/

from assistant import Assistant  # noqa: E402
from professor import Professor  # noqa: E402
from adviser import Adviser  # noqa: E402
from guests import Strategist, Athlete, Lady, Duelist, Count  # noqa: E402

CAST = [Assistant(), Professor(), Adviser(), Strategist(), Athlete(), Lady(), Duelist(), Count()]


def main():
    out, svg_dir = sys.argv[1], sys.argv[2]
    rsvg = "rsvg-convert"
    only = set()
    for a in sys.argv[3:]:
        if a.startswith("--rsvg="):
            rsvg = a[len("--rsvg="):]
        else:
            only.add(a)
    os.makedirs(out, exist_ok=True)
    os.makedirs(svg_dir, exist_ok=True)
    jobs = []
    for fig in CAST:
        for name in fig.files:
            if only and name not in only:
                continue
            svg = os.path.join(svg_dir, name[:-4] + ".svg")
            with open(svg, "w") as f:
                f.write(fig.render(name))
            w, h = fig.size
            png = os.path.join(out, name)
            jobs.append(subprocess.Popen([rsvg, "-w", str(w), "-h", str(h), "-o", png + ".tmp", svg]))
            jobs[-1].dest = png
    failed = 0
    for j in jobs:
        if j.wait() != 0:
            failed += 1
        else:
            os.replace(j.dest + ".tmp", j.dest)
    if failed:
        sys.exit("rsvg-convert failed on %d pictures" % failed)


if __name__ == "__main__":
    main()
