# SPDX-License-Identifier: MIT
"""Note data to Standard MIDI Files (format 1, General MIDI).

A tune is a Song of parts; each part is one MIDI channel with its instrument. Notes are
written in bars of sixteenths so the loop length is always a whole number of bars:

    melody(part, bar, "E5:4 D5:2 C5:2 | G4:8 r:8")

A token is PITCH[:SIXTEENTHS] (the length sticks until changed), "r" is a rest, "|" checks
that a bar is complete, a trailing "!" accents a note, "." after the length makes it short
(staccato) and "_" tied over to the next token of the same pitch. Chords come from names
("Am7", "F/C", "Gsus4") and are voiced close to a centre note, so harmony parts move
smoothly from chord to chord.
"""

import struct

PPQ = 480
STEP = PPQ // 4  # one sixteenth

# FluidSynth with the GM font plays hot: channel volumes are scaled so that a full
# arrangement peaks well below full scale and leaves room for the sound effects.
MASTER = 0.56

NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# General MIDI drum keys used by the tunes.
KICK, RIM, SNARE, CLAP, SNARE2 = 36, 37, 38, 39, 40
LOTOM, HHC, MIDTOM, HHP, HITOM, HHO = 45, 42, 47, 44, 50, 46
CRASH, RIDE, TAMB, SHAKER, COWBELL, RIDEBELL = 49, 51, 54, 70, 56, 53
TIMPANI_LOW, CLAVES, TRIANGLE, HIBONGO, LOBONGO = 41, 75, 81, 60, 61


def pitch(name):
    """'C4' is middle C (60); sharps '#', flats 'b'."""
    letter = name[0].upper()
    i = 1
    semis = NOTE_BASE[letter]
    while i < len(name) and name[i] in "#b":
        semis += 1 if name[i] == "#" else -1
        i += 1
    octave = int(name[i:])
    return 12 * (octave + 1) + semis


QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11), "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "sus4": (0, 5, 7),
    "sus2": (0, 2, 7), "dim": (0, 3, 6), "aug": (0, 4, 8), "add9": (0, 4, 7, 14),
    "madd9": (0, 3, 7, 14), "9": (0, 4, 7, 10, 14), "m9": (0, 3, 7, 10, 14),
    "7sus4": (0, 5, 7, 10), "dim7": (0, 3, 6, 9), "m7b5": (0, 3, 6, 10), "5": (0, 7),
}


def chord(name):
    """(bass pitch class, [pitch classes of the chord]) for names such as 'F#m7/C#'."""
    bass = None
    if "/" in name:
        name, slash = name.split("/")
        bass = pitch(slash + "0") % 12
    i = 1
    while i < len(name) and name[i] in "#b":
        i += 1
    root = pitch(name[:i] + "0") % 12
    tones = [(root + q) % 12 for q in QUALITIES[name[i:]]]
    return (root if bass is None else bass), tones


class Part:
    def __init__(self, name, channel, program, volume=100, pan=64, reverb=40, chorus=0):
        self.name, self.channel, self.program = name, channel, program
        self.volume, self.pan, self.reverb, self.chorus = volume, pan, reverb, chorus
        self.notes = []  # (start tick, length ticks, key, velocity)

    def add(self, start, length, key, velocity):
        assert 0 <= key <= 127 and 1 <= velocity <= 127, (self.name, key, velocity)
        assert length > 0
        self.notes.append((start, length, key, velocity))


class Song:
    def __init__(self, title, bpm, bars, beats=4):
        self.title, self.bpm, self.bars, self.beats = title, bpm, bars, beats
        self.gain = 1.0  # a tune's own balance against the others, on top of MASTER
        self.parts = []

    @property
    def bar_ticks(self):
        return self.beats * PPQ

    @property
    def end(self):
        return self.bars * self.bar_ticks

    def part(self, *args, **kwargs):
        p = Part(*args, **kwargs)
        self.parts.append(p)
        return p

    def drums(self, volume=100, reverb=30):
        return self.part("drums", 9, 0, volume=volume, reverb=reverb)

    def write(self, path):
        tracks = [self._conductor()] + [self._track(p) for p in self.parts]
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ))
            for t in tracks:
                f.write(b"MTrk" + struct.pack(">I", len(t)) + t)

    def _conductor(self):
        events = [(0, 0, b"\xff\x03" + _vlq(len(self.title)) + self.title.encode())]
        events.append((0, 0, b"\xff\x58\x04" + bytes([self.beats, 2, 24, 8])))
        events.append((0, 0, _tempo(self.bpm)))
        return _encode(events, self.end)

    def _track(self, p):
        ch = p.channel
        events = [(0, 0, b"\xff\x03" + _vlq(len(p.name)) + p.name.encode())]
        volume = min(127, round(p.volume * MASTER * self.gain))
        # Set at the top of every track, so each pass of the loop starts from the same state.
        setup = [(0xB0, 121, 0), (0xB0, 0, 0), (0xB0, 7, volume), (0xB0, 10, p.pan),
                 (0xB0, 91, p.reverb), (0xB0, 93, p.chorus), (0xB0, 64, 0)]
        for status, a, b in setup:
            events.append((0, 0, bytes([status | ch, a, b])))
        events.append((0, 0, bytes([0xC0 | ch, p.program])))
        for start, length, key, vel in p.notes:
            stop = min(start + length, self.end)
            assert 0 <= start < stop, (p.name, start, length)
            # Offs sort before ons at the same tick so repeated keys retrigger cleanly.
            events.append((start, 2, bytes([0x90 | ch, key, vel])))
            events.append((stop, 1, bytes([0x80 | ch, key, 0])))
        return _encode(events, self.end)


def _tempo(bpm):
    return b"\xff\x51\x03" + struct.pack(">I", round(60_000_000 / bpm))[1:]


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def _encode(events, end):
    """Events as (tick, order, bytes); the track ends exactly at `end`, the loop point."""
    out = bytearray()
    now = 0
    for tick, _, data in sorted(events, key=lambda e: (e[0], e[1])):
        assert tick <= end
        out += _vlq(tick - now) + data
        now = tick
    out += _vlq(end - now) + b"\xff\x2f\x00"
    return bytes(out)


# ---- writing music -------------------------------------------------------------------


def melody(part, bar, text, velocity=90, gate=0.92):
    """Places the tokens of `text` from the start of `bar`; returns the bar after them."""
    notes = []  # [start, length, key, velocity, gate]
    t = 0
    length = 4
    bar_start = 0
    tied = None
    for tok in text.split():
        if tok == "|":
            assert t - bar_start == 16, f"{part.name}: bar {bar + t // 16} has {t - bar_start}/16"
            bar_start = t
            continue
        accent = tok.endswith("!")
        tok = tok.rstrip("!")
        tie = tok.endswith("_")
        tok = tok.rstrip("_")
        short = tok.endswith(".")
        tok = tok.rstrip(".")
        if ":" in tok:
            tok, n = tok.split(":")
            length = int(n)
        if tok != "r":
            key = pitch(tok)
            start = t * STEP
            if tied is not None and tied[2] == key:
                tied[1] = start + length * STEP - tied[0]
            else:
                tied = [start, length * STEP, key, min(127, velocity + (18 if accent else 0)),
                        gate]
                notes.append(tied)
            if short:
                tied[4] = 0.5
            if not tie:
                tied = None
        t += length
    assert t % 16 == 0, f"{part.name}: phrase from bar {bar} ends mid-bar ({t} sixteenths)"
    offset = bar * 4 * PPQ
    for start, n, key, vel, g in notes:
        part.add(offset + start, max(STEP // 4, int(n * g)), key, vel)
    return bar + t // 16


def progression(text):
    """'Am F | C G' -> list of (start sixteenth, length, chord name); '|' separates bars,
    the chords of a bar share it equally; '%' repeats the previous chord."""
    out = []
    for b, bar in enumerate(text.split("|")):
        names = bar.split()
        if not names:
            continue
        each = 16 // len(names)
        for i, name in enumerate(names):
            if name == "%":
                name = out[-1][2]
            out.append((b * 16 + i * each, each, name))
    return out


def voicing(tones, centre, size):
    """`size` chord tones placed as close as possible around `centre`."""
    keys = []
    for pc in tones:
        k = centre - 6 + ((pc - (centre - 6)) % 12)
        keys.append(k)
    keys.sort(key=lambda k: abs(k - centre))
    chosen = sorted(keys[:size])
    while len(chosen) < size:
        chosen.append(chosen[len(chosen) - len(keys)] + 12)
    return sorted(chosen)


def pad(part, bar, prog, centre=64, size=4, velocity=64, rhythm=None, gate=0.95):
    """Chords of `prog` held (or struck on `rhythm`, a string of 16 slots per bar:
    'x' strike, 'X' accent, '-' hold, '.' rest)."""
    for start, length, name in prog:
        _, tones = chord(name)
        keys = voicing(tones, centre, size)
        if rhythm is None:
            for k in keys:
                part.add(bar * 4 * PPQ + start * STEP, int(length * STEP * gate), k, velocity)
            continue
        for s, slen, accent in _hits(rhythm, start, length):
            for k in keys:
                v = min(127, velocity + (16 if accent else 0))
                part.add(bar * 4 * PPQ + s * STEP, int(slen * STEP * gate), k, v)


def _hits(rhythm, start, length):
    """Hits of a 16-slot rhythm inside [start, start+length) sixteenths."""
    rhythm = rhythm.replace(" ", "")
    out = []
    for i in range(start, start + length):
        c = rhythm[i % len(rhythm)]
        if c in "xX":
            n = 1
            while i + n < start + length and rhythm[(i + n) % len(rhythm)] == "-":
                n += 1
            out.append((i, n, c == "X"))
    return out


def arpeggio(part, bar, prog, pattern, centre=67, velocity=70, gate=0.9, size=4):
    """Chord tones in the order of `pattern` (indexes into the voiced chord, '.' rest),
    one per sixteenth (or per `len(pattern)` slots of the bar)."""
    pattern = pattern.split()
    for start, length, name in prog:
        _, tones = chord(name)
        keys = voicing(tones, centre, size)
        for i in range(start, start + length):
            tok = pattern[i % len(pattern)]
            if tok == ".":
                continue
            up = tok.endswith("'")
            k = keys[int(tok.rstrip("'")) % len(keys)] + (12 if up else 0)
            part.add(bar * 4 * PPQ + i * STEP, int(STEP * gate), k, velocity)


def bassline(part, bar, prog, rhythm, octave=2, velocity=96, gate=0.85):
    """Bass on a 16-slot rhythm: 'R' root, '5' fifth, '8' octave, '3' third, 'b' the
    semitone below the next chord's root (a lead-in), '-' hold, '.' rest; lower case
    r is a softer root."""
    rhythm = rhythm.replace(" ", "")
    for idx, (start, length, name) in enumerate(prog):
        bass, tones = chord(name)
        root = 12 * (octave + 1) + bass
        third = root + ((tones[1] - tones[0]) % 12 if len(tones) > 1 else 4)
        nxt = chord(prog[(idx + 1) % len(prog)][2])[0]
        lead = 12 * (octave + 1) + nxt - 1
        if lead < root - 6:
            lead += 12
        for i in range(start, start + length):
            c = rhythm[i % len(rhythm)]
            if c in "-.":
                continue
            n = 1
            while i + n < start + length and rhythm[(i + n) % len(rhythm)] == "-":
                n += 1
            key = {"R": root, "r": root, "5": root + 7, "8": root + 12, "3": third,
                   "b": lead}[c]
            v = velocity - (20 if c == "r" else 0)
            part.add(bar * 4 * PPQ + i * STEP, int(n * STEP * gate), key, v)


def drumbeat(part, bar, bars, lines, velocity=100):
    """`lines` maps a drum key to a pattern of slots (any multiple of 16 long, repeated):
    'X' accent, 'x' normal, 'o' ghost, '.' nothing."""
    levels = {"X": velocity, "x": velocity - 18, "o": velocity - 50}
    for key, pattern in lines.items():
        pattern = pattern.replace(" ", "")
        for i in range(bars * 16):
            c = pattern[i % len(pattern)]
            if c in levels:
                start = (bar * 16 + i) * STEP
                part.add(start, STEP // 2, key, max(1, levels[c]))


def fill(part, bar, text, velocity=100):
    """A one-bar drum fill: tokens KEY:SLOT[!] e.g. '38:12 38:13 47:14 45:15!'."""
    for tok in text.split():
        accent = tok.endswith("!")
        key, slot = tok.rstrip("!").split(":")
        part.add((bar * 16 + int(slot)) * STEP, STEP // 2, int(key),
                 min(127, velocity + (15 if accent else 0)))
