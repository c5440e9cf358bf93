# SPDX-License-Identifier: MIT
# Title theme: bright D major, a singable hook over a pushing eighth-note bass.
from music import *

VERSE = "D | A/C# | Bm | G | D | A | G | A"
BRIDGE = "Em | F#m | G | A"
CLOSE = "D | A/C# | G A | D"

HOOK = """
F#5:4 A5:2 D6:6 C#6:2 B5:2 | A5:6 E5:2 A5:4 C#6:4 | D6:3 C#6:3 B5:2 F#5:4 B5:4 |
G5:4 A5:2 B5:2 A5:8 | F#5:4 A5:2 D6:6 E6:2 F#6:2 | E6:6 C#6:2 A5:8 |
B5:2 C#6:2 D6:2 B5:2 G5:4 B5:4 | A5:8 r:4 A5:2 C#6:2 |
"""
RISE = """
G5:2 G5:2 B5:4 E6:6 D6:2 | C#6:2 C#6:2 A5:4 F#6:6 E6:2 |
D6:2 D6:2 B5:2 G5:2 D6:2 E6:2 G6:4 | E6:6 D6:2 C#6:4 A5:4 |
"""
HOME = """
F#5:4 A5:2 D6:6 C#6:2 B5:2 | A5:6 E5:2 A5:4 C#6:4 | B5:4 D6:4 E6:4 C#6:4 | D6:12 r:4 |
"""


def song():
    s = Song("Zentaris title", 124, 16)
    lead = s.part("lead", 0, 80, volume=88, pan=64, reverb=50, chorus=20)
    bells = s.part("bells", 1, 11, volume=70, pan=84, reverb=60)
    strings = s.part("strings", 2, 48, volume=78, pan=44, reverb=70)
    piano = s.part("piano", 3, 0, volume=80, pan=80, reverb=40)
    bass = s.part("bass", 4, 33, volume=100, pan=64, reverb=10)
    drums = s.drums(volume=96)

    prog = progression(VERSE + " | " + BRIDGE + " | " + CLOSE)
    end = melody(lead, 0, HOOK, velocity=96)
    end = melody(lead, end, RISE, velocity=100)
    melody(lead, end, HOME, velocity=96)
    # The bells answer the hook an octave up in the second half of each phrase.
    melody(bells, 4, "r:16 | r:16 | B6:2 C#7:2 D7:2 B6:2 G6:4 B6:4 | A6:8 r:8 |", velocity=70)
    melody(bells, 12, "r:16 | r:16 | B6:4 D7:4 E7:4 C#7:4 | D7:12 r:4 |", velocity=70)

    pad(strings, 0, prog, centre=62, size=4, velocity=60)
    pad(piano, 0, prog, centre=67, size=3, velocity=72, rhythm="X..x..x...x..x..")
    bassline(bass, 0, prog, "R.R.R.R.R.5.8.5.", octave=2, velocity=100)

    drumbeat(drums, 0, 16, {
        KICK: "X.....x.X.....x.",
        SNARE: "....X.......X...",
        HHC: "x.x.x.x.x.x.x.x.",
        HHO: "..............x.",
    })
    fill(drums, 11, "38:12 38:13 47:14 45:15!")
    fill(drums, 15, "38:8 38:10 50:12 47:13 45:14 41:15!")
    for bar in (0, 8, 12):
        fill(drums, bar, "49:0!")
    return s
