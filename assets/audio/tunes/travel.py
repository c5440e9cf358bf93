# SPDX-License-Identifier: MIT
# Calm travel and ceremony music: F major, a flute over harp and soft strings.
from music import *

PROG = ("F | C/E | Dm | Bb | F/A | Gm7 | C7sus4 | C | "
        "Bb | C | Am | Dm | Gm7 | C | F | F")

TUNE = """
A5:6 G5:2 F5:4 C5:4 | G5:6 F5:2 E5:8 | F5:4 A5:4 D6:6 C6:2 | Bb5:4 A5:2 G5:2 F5:8 |
C6:6 A5:2 F5:4 A5:4 | Bb5:6 A5:2 G5:4 F5:4 | G5:12 F5:2 E5:2 | G5:16 |
D6:6 C6:2 Bb5:4 A5:4 | G5:6 A5:2 Bb5:4 C6:4 | C6:6 A5:2 E5:8 | F5:4 A5:4 D6:8 |
D6:4 C6:4 Bb5:4 A5:4 | G5:8 E5:4 C5:4 | F5:16 | r:16 |
"""
# A clarinet line under the flute in the second half.
COUNTER = """
F4:8 G4:8 | E4:8 C4:8 | A4:8 G4:4 F4:4 | D4:16 |
F4:8 E4:8 | D4:8 E4:8 | F4:8 A4:8 | F4:16 |
"""


def song():
    s = Song("Zentaris travel", 84, 16)
    s.gain = 1.2
    flute = s.part("flute", 0, 73, volume=96, pan=60, reverb=80)
    clarinet = s.part("clarinet", 1, 71, volume=72, pan=84, reverb=70)
    harp = s.part("harp", 2, 46, volume=80, pan=40, reverb=80)
    strings = s.part("strings", 3, 49, volume=80, pan=70, reverb=90)
    bass = s.part("bass", 4, 32, volume=92, pan=64, reverb=30)
    drums = s.drums(volume=70, reverb=50)

    prog = progression(PROG)
    melody(flute, 0, TUNE, velocity=88, gate=0.97)
    melody(clarinet, 8, COUNTER, velocity=70, gate=0.97)
    arpeggio(harp, 0, prog, "0 . 1 . 2 . 3 . 1' . 2 . 1 . 0 .", centre=60, velocity=62)
    pad(strings, 0, prog, centre=58, size=3, velocity=54)
    bassline(bass, 0, prog, "R-----5-8---5---", octave=2, velocity=84)
    drumbeat(drums, 0, 16, {
        SHAKER: "x.o.x.o.x.o.x.o.",
        RIM: "........x.......",
        KICK: "x.........x.....",
    }, velocity=72)
    fill(drums, 0, "81:0!", velocity=80)
    fill(drums, 8, "81:0!", velocity=80)
    return s
