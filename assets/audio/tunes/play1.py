# SPDX-License-Identifier: MIT
# First play tune: A major dance-pop at 144, four on the floor, square lead.
from music import *

INTRO = "A | A | F#m | E"
VERSE = "A | E | F#m | D | A | E | D | E"
CHORUS = "F#m | D | A | E | F#m | D | Bm7 | E7sus4 E"
BREAK = "D | E | D | E7"

VERSE_TUNE = """
E5:2 A5:2 C#6:2 A5:2 E6:4 C#6:4 | B5:2 G#5:2 E5:4 B5:6 A5:2 |
A5:2 F#5:2 C#5:4 A5:4 C#6:4 | D6:6 C#6:2 B5:4 A5:4 |
E5:2 A5:2 C#6:2 A5:2 E6:4 F#6:4 | G#6:4 F#6:2 E6:2 B5:8 |
A5:2 B5:2 C#6:2 D6:2 F#6:4 E6:4 | E6:12 r:4 |
"""
CHORUS_TUNE = """
C#6:3 C#6:3 A5:2 F#5:4 C#6:4 | D6:3 C#6:3 B5:2 A5:4 F#5:4 |
E5:3 A5:3 C#6:2 E6:8 | D6:3 C#6:3 B5:2 G#5:8 |
F#5:2 G#5:2 A5:2 C#6:2 F#6:4 E6:4 | D6:2 C#6:2 B5:2 A5:2 F#6:8 |
D6:4 C#6:4 B5:4 A5:4 | A5:8 G#5:8 |
"""


def song():
    s = Song("Zentaris play 1", 144, 32)
    s.gain = 1.15
    lead = s.part("lead", 0, 80, volume=86, pan=64, reverb=45, chorus=25)
    keys = s.part("keys", 1, 5, volume=76, pan=36, reverb=50)
    brass = s.part("brass", 2, 62, volume=76, pan=92, reverb=40)
    pad_ = s.part("pad", 3, 89, volume=60, pan=64, reverb=80)
    bass = s.part("bass", 4, 39, volume=96, pan=64, reverb=10)
    drums = s.drums(volume=96)

    prog = progression(" | ".join([INTRO, VERSE, CHORUS, VERSE, BREAK]))
    bar = melody(lead, 4, VERSE_TUNE, velocity=96)
    bar = melody(lead, bar, CHORUS_TUNE, velocity=100)
    melody(lead, bar, VERSE_TUNE, velocity=96)
    # The last verse gets a brass echo of the hook.
    melody(brass, 20, "r:16 | r:16 | r:16 | r:16 | r:16 | r:16 |"
           " A4:2 B4:2 C#5:2 D5:2 F#5:4 E5:4 | E5:12 r:4 |", velocity=90)

    arpeggio(keys, 0, prog, "0 1 2 3 1' 2 3 1'", centre=66, velocity=64, gate=0.7)
    pad(pad_, 0, prog, centre=60, size=4, velocity=56)
    pad(brass, 12, progression(CHORUS), centre=64, size=3, velocity=78, rhythm="X..x..x.....x...")
    pad(brass, 28, progression(BREAK), centre=64, size=3, velocity=86, rhythm="X..X..X.X..X.X..")
    bassline(bass, 0, prog, "R.8.R.8.R.8.R.8.", octave=2, velocity=96, gate=0.7)

    drumbeat(drums, 0, 4, {KICK: "X...X...X...X...", HHC: "..x...x...x...x."})
    drumbeat(drums, 4, 28, {
        KICK: "X...X...X...X...",
        CLAP: "....X.......X...",
        HHC: "x.x.x.x.x.x.x.x.",
        HHO: "..x...x...x...x.",
    })
    for bar in (4, 12, 20, 28):
        fill(drums, bar, "49:0!")
    fill(drums, 3, "38:8 38:10 38:12 38:13 38:14 38:15!")
    fill(drums, 19, "50:12 47:13 45:14 41:15!")
    fill(drums, 31, "38:8 38:10 38:11 50:12 47:13 45:14 41:15!")
    return s
