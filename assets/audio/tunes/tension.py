# SPDX-License-Identifier: MIT
# The tournament's tension: E minor, pulsing strings, a horn line and toms.
from music import *

PROG = ("Em | Em | C | B7 | Em | Am | F#m7b5 | B7 | "
        "C | D | Bm | Em | Am | C | B7sus4 | B7")

HORN = """
E4:6 F#4:2 G4:8 | B4:6 A4:2 G4:4 F#4:4 | E4:6 G4:2 C5:8 | D#5:8 B4:8 |
E5:6 D5:2 B4:8 | C5:6 B4:2 A4:8 | A4:4 C5:4 E5:4 D5:4 | D#5:16 |
G5:6 F#5:2 E5:8 | F#5:6 E5:2 D5:8 | D5:4 F#5:4 B5:8 | G5:6 F#5:2 E5:8 |
C6:6 B5:2 A5:8 | G5:4 E5:4 C5:4 E5:4 | E5:8 F#5:8 | D#5:8 r:8 |
"""


def song():
    s = Song("Zentaris tension", 112, 16)
    horn = s.part("horn", 0, 60, volume=100, pan=60, reverb=70)
    oboe = s.part("oboe", 1, 68, volume=74, pan=84, reverb=60)
    ostinato = s.part("ostinato", 2, 48, volume=84, pan=40, reverb=50)
    pad_ = s.part("choir", 3, 52, volume=64, pan=90, reverb=90)
    bass = s.part("bass", 4, 43, volume=96, pan=64, reverb=30)
    timp = s.part("timpani", 5, 47, volume=84, pan=64, reverb=60)
    drums = s.drums(volume=84, reverb=40)

    prog = progression(PROG)
    melody(horn, 0, HORN, velocity=92, gate=0.95)
    # The oboe doubles the second half quietly, for colour.
    melody(oboe, 8, HORN.split("|", 8)[8], velocity=64)
    arpeggio(ostinato, 0, prog, "0 0 1 0 2 0 1 0", centre=55, velocity=70, gate=0.6, size=3)
    pad(pad_, 0, prog, centre=64, size=3, velocity=50)
    bassline(bass, 0, prog, "R.R.R.R.R.R.b.R.", octave=2, velocity=88, gate=0.7)
    for bar in range(0, 16, 2):
        root = chord(prog[bar][2])[0]
        timp.add(bar * 4 * PPQ, PPQ, 36 + root if root < 8 else 24 + root, 90)
    drumbeat(drums, 0, 16, {
        KICK: "X.......x.x.....",
        LOTOM: "....x.......x..o",
        HHC: "o.o.o.o.o.o.o.o.",
    }, velocity=92)
    fill(drums, 7, "45:8 47:10 50:12 50:13 47:14 45:15!")
    fill(drums, 15, "38:8 38:10 38:12 38:13 38:14 38:15!")
    return s
