# SPDX-License-Identifier: MIT
# The showdown with the host: D minor at full tilt, guitars, brass stabs and a saw lead.
from music import *

PROG = ("Dm | Dm | Bb | C | Dm | Dm | Gm | A7 | "
        "Bb | C | Am | Dm | Gm | A | Bb A | A7 | "
        "Dm | C | Bb | A | Dm | C | Bb A | Dm A7")

LEAD = """
D5:2 D5:2 A5:4 F5:2 E5:2 D5:4 | C5:2 D5:2 E5:2 F5:2 A5:8 | Bb5:4 A5:2 G5:2 F5:4 D5:4 |
E5:2 F5:2 G5:4 C5:8 | D5:2 D5:2 A5:4 F5:2 E5:2 D5:4 | F5:2 G5:2 A5:2 C6:2 D6:8 |
Bb5:4 A5:2 G5:2 D6:4 Bb5:4 | A5:4 G5:2 F5:2 E5:4 C#5:4 |

D6:6 C6:2 Bb5:4 F5:4 | E6:6 D6:2 C6:4 G5:4 | C6:4 A5:2 G5:2 E5:4 A5:4 |
F5:4 E5:2 D5:2 A5:8 | G5:2 A5:2 Bb5:4 D6:6 C6:2 | C#6:8 E6:8 |
F6:4 D6:4 E6:4 C#6:4 | E6:8 r:4 A5:2 C#6:2 |

D6:4 A5:4 F5:4 D5:4 | E5:4 G5:4 C6:4 E6:4 | D6:6 C6:2 Bb5:4 A5:4 | C#6:12 A5:4 |
F6:4 E6:2 D6:2 A5:8 | G5:4 A5:2 Bb5:2 C6:8 | D6:4 Bb5:4 C#6:4 E6:4 | D6:8 r:8 |
"""


def song():
    s = Song("Zentaris showdown", 150, 24)
    s.gain = 1.0
    lead = s.part("lead", 0, 81, volume=84, pan=64, reverb=40, chorus=30)
    brass = s.part("brass", 1, 61, volume=84, pan=84, reverb=50)
    guitar = s.part("guitar", 2, 30, volume=70, pan=40, reverb=30)
    strings = s.part("strings", 3, 48, volume=66, pan=90, reverb=70)
    bass = s.part("bass", 4, 38, volume=100, pan=64, reverb=10)
    drums = s.drums(volume=100, reverb=30)

    prog = progression(PROG)
    melody(lead, 0, LEAD, velocity=100, gate=0.9)
    pad(brass, 0, prog, centre=62, size=3, velocity=84, rhythm="X.....x.....x.-.")
    # Power chords: root and fifth, chugging eighths.
    for start, length, name in prog:
        root = 12 * 4 + chord(name)[0]
        if root > 54:
            root -= 12
        for i in range(start, start + length, 2):
            for k in (root, root + 7):
                guitar.add(i * STEP, STEP * 2 - 30, k, 88 if i % 4 == 0 else 72)
    pad(strings, 8, progression(PROG.split("|", 8)[8]), centre=70, size=3, velocity=58)
    bassline(bass, 0, prog, "R.RRR.RR8.RRR.5b", octave=1, velocity=100, gate=0.8)
    drumbeat(drums, 0, 24, {
        KICK: "X.x...x.X.x...x.",
        SNARE: "....X.......X...",
        HHC: "x.x.x.x.x.x.x.x.",
    })
    for bar in (0, 8, 16):
        fill(drums, bar, "49:0!")
    fill(drums, 7, "38:12 38:13 38:14 38:15!")
    fill(drums, 15, "50:8 50:9 47:10 47:11 45:12 45:13 41:14 41:15!")
    fill(drums, 23, "38:8 38:10 38:12 50:13 47:14 45:15!")
    return s
