# SPDX-License-Identifier: MIT
# Third play tune: G minor galloping rock at 160, trumpet over a driven guitar riff.
from music import *

RIFF = "Gm | Gm | Eb | F"
VERSE = "Gm | F | Eb | D | Gm | F | Eb | D7"
VERSE_2 = "Gm | F | Eb | D | Cm | Gm | Eb F | D7"
CLIMB = "Eb | F | Bb | Gm | Cm | D | Eb | D7"
OUTRO = "Gm | Gm | Eb | D"

TUNE = """
G5:4 D5:2 G5:2 Bb5:4 A5:2 G5:2 | A5:4 F5:2 C5:2 F5:8 | G5:4 Eb5:2 G5:2 Bb5:4 C6:2 Bb5:2 |
A5:8 F#5:8 | G5:4 D5:2 G5:2 Bb5:4 D6:4 | C6:4 A5:2 F5:2 C6:4 Eb6:4 |
D6:3 C6:3 Bb5:2 G5:4 Bb5:4 | A5:12 r:4 |

Bb5:2 A5:2 G5:2 D5:2 G5:4 Bb5:4 | C6:2 Bb5:2 A5:2 F5:2 A5:4 C6:4 |
Eb6:4 D6:2 C6:2 Bb5:4 G5:4 | F#5:4 A5:4 D6:8 | Eb6:4 D6:2 C6:2 G5:4 C6:4 |
D6:4 Bb5:2 A5:2 G5:8 | G5:4 Bb5:4 A5:4 C6:4 | F#5:8 A5:4 C6:4 |

Bb5:6 G5:2 Eb5:8 | C6:6 A5:2 F5:8 | D6:6 Bb5:2 F5:4 Bb5:4 | D6:4 C6:2 Bb5:2 G5:8 |
G5:2 C6:2 Eb6:4 D6:4 C6:4 | D6:4 F#5:4 A5:4 D6:4 | Eb6:4 D6:4 C6:4 Bb5:4 | A5:8 F#5:4 D5:4 |
"""


def song():
    s = Song("Zentaris play 3", 160, 32)
    s.gain = 1.05
    trumpet = s.part("trumpet", 0, 56, volume=92, pan=64, reverb=50)
    guitar = s.part("guitar", 1, 29, volume=62, pan=40, reverb=30)
    strings = s.part("strings", 2, 48, volume=70, pan=88, reverb=70)
    organ = s.part("organ", 3, 17, volume=56, pan=76, reverb=50)
    bass = s.part("bass", 4, 34, volume=100, pan=64, reverb=10)
    drums = s.drums(volume=96, reverb=30)

    prog = progression(" | ".join([RIFF, VERSE, VERSE_2, CLIMB, OUTRO]))
    melody(trumpet, 4, TUNE, velocity=96, gate=0.88)
    # The riff gallops: an eighth and two sixteenths, on root and fifth.
    for start, length, name in prog:
        root = 12 * 4 + chord(name)[0]
        if root > 55:
            root -= 12
        for i in range(start, start + length):
            if i % 4 != 1:
                for k in (root, root + 7, root + 12):
                    guitar.add(i * STEP, STEP * (2 if i % 4 == 0 else 1) - 20, k,
                               90 if i % 4 == 0 else 70)
    pad(strings, 4, progression(" | ".join([VERSE, VERSE_2, CLIMB])), centre=67, size=3,
        velocity=56)
    pad(organ, 20, progression(CLIMB), centre=60, size=4, velocity=60)
    bassline(bass, 0, prog, "R.RRR.RRR.RR5.b.", octave=2, velocity=98, gate=0.8)

    drumbeat(drums, 0, 32, {
        KICK: "X.xxX.xxX.xxX.x.",
        SNARE: "....X.......X...",
        RIDE: "x.x.x.x.x.x.x.x.",
    })
    for bar in (0, 4, 12, 20, 28):
        fill(drums, bar, "49:0!")
    fill(drums, 3, "38:12 38:13 38:14 38:15!")
    fill(drums, 19, "50:8 50:9 47:10 47:11 45:12 45:13 41:14 41:15!")
    fill(drums, 31, "38:8 38:10 38:12 50:13 47:14 45:15!")
    return s
