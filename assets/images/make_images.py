#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes every picture of the game: SVG from the drawing code here, rendered by rsvg-convert,
backgrounds turned into JPEG by ImageMagick.

usage: make_images.py OUT_DIR WORK_DIR [name ...]
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.dirname(HERE)]  # the drawings here, the SVG kit in assets/
sys.dont_write_bytecode = True  # the build never writes into the source tree
# ImageMagick itself, not a stand-in some machines put earlier on the PATH.
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"

import backgrounds  # noqa: E402
import story  # noqa: E402
import widgets  # noqa: E402

# file name as the game loads it -> drawing function
PICTURES = {
    "K-title.jpg": backgrounds.title,
    "haikei.jpg": backgrounds.play,
    "setup.JPG": backgrounds.setup,
    "rank.JPG": backgrounds.rank,
    "Zentaris.PNG": widgets.logo,
    "zentaris-icon.png": widgets.icon,
    "hukidasi.png": widgets.hukidasi,
    "hukidasi2.png": widgets.hukidasi2,
    "hukidasi3.png": widgets.hukidasi3,
    "hukidasi4.png": widgets.hukidasi4,
    "boostpng.png": widgets.boost_label,
    "timer.png": widgets.timer_cells,
    "heart.png": widgets.heart_cells,
    "lvup.png": widgets.lvup_cells,
}
for _i, _scene in enumerate(story.SCENES, 1):
    PICTURES["story-%02d.jpg" % _i] = _scene


def make(name, out_dir, work_dir):
    svg = PICTURES[name]()
    base = os.path.join(work_dir, name.replace(".", "_"))
    with open(base + ".svg", "w", encoding="utf-8") as f:
        f.write(svg.render())
    dest = os.path.join(out_dir, name)
    if name.lower().endswith(".jpg"):
        subprocess.run(["rsvg-convert", "-w", str(svg.w), "-h", str(svg.h), "-b", "black", "-o", base + ".png",
                        base + ".svg"], check=True)
        subprocess.run([CONVERT, base + ".png", "-strip", "-quality", "92", "-sampling-factor", "4:4:4",
                        dest], check=True)
    else:
        subprocess.run(["rsvg-convert", "-w", str(svg.w), "-h", str(svg.h), "-o", dest, base + ".svg"],
                       check=True)


def main():
    out_dir, work_dir = sys.argv[1], sys.argv[2]
    names = sys.argv[3:] or list(PICTURES)
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(work_dir, exist_ok=True)
    for name in names:
        make(name, out_dir, work_dir)


if __name__ == "__main__":
    main()
