# SPDX-License-Identifier: MIT
# Second play tune: E minor funk at 126, clavinet and slap bass under an alto sax.
from music import *

GROOVE = "Em7 | A7 | Em7 | A7 | Em7 | A7 | Cmaj7 | B7"
BRIDGE = "Cmaj7 | D | Bm7 | Em7 | Am7 | D | Cmaj7 | B7sus4 B7"

RIFF = """
r:2 E5:2 G5:2 A5:1 B5:3 A5:2 G5:2 E5:2 | r:2 C#5:2 E5:2 G5:2 F#5:4 E5:4 |
r:2 E5:2 G5:2 A5:1 B5:3 D6:2 B5:2 A5:2 | G5:3 A5:3 E5:2 r:8 |
B5:2 B5:2 r:2 A5:2 B5:2 D6:2 E6:4 | C#6:3 B5:3 A5:2 G5:2 A5:2 E5:4 |
"""
TURN_1 = "G5:4 E5:2 B5:6 A5:2 G5:2 | F#5:8 D#5:4 r:4 |"
TURN_2 = "E6:4 D6:2 B5:6 G5:2 E5:2 | F#5:2 A5:2 B5:2 D#6:2 F#6:4 r:4 |"
SOAR = """
G5:6 B5:2 E6:8 | F#6:4 E6:2 D6:2 A5:8 | D6:6 B5:2 F#5:4 A5:4 | G5:4 F#5:2 E5:2 B4:8 |
C6:6 A5:2 E5:4 G5:4 | F#5:4 A5:2 D6:2 C6:4 A5:4 | B5:4 G5:4 E5:4 G5:4 | A5:8 F#5:4 D#5:4 |
"""


def song():
    s = Song("Zentaris play 2", 126, 24)
    s.gain = 1.18
    sax = s.part("sax", 0, 65, volume=92, pan=64, reverb=50)
    clav = s.part("clav", 1, 7, volume=70, pan=36, reverb=20)
    piano = s.part("piano", 2, 4, volume=72, pan=92, reverb=50)
    horns = s.part("horns", 3, 61, volume=70, pan=80, reverb=40)
    bass = s.part("bass", 4, 36, volume=100, pan=64, reverb=10)
    drums = s.drums(volume=96, reverb=20)

    prog = progression(" | ".join([GROOVE, GROOVE, BRIDGE]))
    bar = melody(sax, 0, RIFF + TURN_1, velocity=92)
    bar = melody(sax, bar, RIFF + TURN_2, velocity=96)
    melody(sax, bar, SOAR, velocity=98, gate=0.95)

    pad(clav, 0, prog, centre=64, size=3, velocity=80, rhythm=".x.x..x..x.x..x.", gate=0.5)
    pad(piano, 0, prog, centre=60, size=4, velocity=60)
    pad(horns, 16, progression(BRIDGE), centre=67, size=3, velocity=84,
        rhythm="X.....x.....x...")
    bassline(bass, 0, prog, "R.rR..8.R.r.5.b.", octave=2, velocity=100, gate=0.6)

    drumbeat(drums, 0, 24, {
        KICK: "X..x..x...X..x..",
        SNARE: "....X..o.o..X..o",
        HHC: "xoxoxoxoxoxoxo..",
        HHO: "..............x.",
    })
    for bar in (0, 8, 16):
        fill(drums, bar, "49:0!")
    fill(drums, 7, "38:12 38:13 38:14 38:15!")
    fill(drums, 15, "50:8 50:10 47:12 47:13 45:14 45:15!")
    fill(drums, 23, "38:10 38:11 38:12 38:13 38:14 38:15!")
    return s
