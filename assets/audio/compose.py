# SPDX-License-Identifier: MIT
"""Writes one tune as a Standard MIDI File: compose.py TUNE.py OUT.mid

A tune file defines song(), which returns a music.Song filled with its note data."""

import os
import runpy
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: compose.py TUNE.py OUT.mid")
    tune = runpy.run_path(sys.argv[1])
    song = tune["song"]()
    tmp = sys.argv[2] + ".tmp"
    song.write(tmp)
    os.replace(tmp, sys.argv[2])


if __name__ == "__main__":
    main()
