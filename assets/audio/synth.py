# SPDX-License-Identifier: MIT
"""The game's sound effects, synthesised: synth.py NAME OUT.wav

Oscillators, envelopes, noise and biquad filters on plain float lists, written as 16-bit
mono WAV at 44.1 kHz. Every effect is levelled by its loudest 50 ms (a short-term
loudness) and capped at a peak well below full scale, so no effect drowns the others or
the music, and none clips when it plays over a tune.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 44100
TAU = 2 * math.pi


def secs(n):
    return int(round(n * RATE))


def silence(seconds):
    return [0.0] * secs(seconds)


def mix(dst, src, at=0.0, gain=1.0):
    """Adds src into dst from `at` seconds on, growing dst when needed."""
    start = secs(at)
    if len(dst) < start + len(src):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def freq_of(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# ---- oscillators -----------------------------------------------------------------------


def _blep(t, dt):
    """Polynomial band-limited step: rounds the jump of a saw or square so that it does
    not alias into hiss."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(freq, seconds, shape="sine", phase=0.0):
    """`freq` is a number or a function of time in seconds; `phase` in cycles."""
    n = secs(seconds)
    out = [0.0] * n
    p = phase % 1.0
    f = freq if callable(freq) else (lambda t, v=freq: v)
    for i in range(n):
        dt = f(i / RATE) / RATE
        if shape == "sine":
            s = math.sin(TAU * p)
        elif shape == "saw":
            s = 2.0 * p - 1.0 - _blep(p, dt)
        elif shape == "square":
            s = (1.0 if p < 0.5 else -1.0) + _blep(p, dt) - _blep((p + 0.5) % 1.0, dt)
        elif shape == "triangle":
            s = 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
        else:
            raise ValueError(shape)
        out[i] = s
        p += dt
        if p >= 1.0:
            p -= 1.0
    return out


def bell(freq, seconds, decay, partials=((1, 1.0, 1.0), (2.0, 0.5, 0.6), (3.01, 0.25, 0.4),
                                          (4.2, 0.12, 0.25))):
    """Struck-metal tone: partials (ratio, level, decay factor), each dying exponentially."""
    n = secs(seconds)
    out = [0.0] * n
    for ratio, level, dk in partials:
        w = TAU * freq * ratio / RATE
        if freq * ratio > RATE * 0.45:
            continue
        k = math.exp(-1.0 / (decay * dk * RATE))
        amp = level
        for i in range(n):
            out[i] += amp * math.sin(w * i)
            amp *= k
    attack = secs(0.002)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    return fade_out(out, min(0.03, seconds / 4))


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(secs(seconds))]


# ---- envelopes -------------------------------------------------------------------------


def envelope(x, points):
    """Piecewise-linear gain through (seconds, level) points; after the last, its level."""
    out = list(x)
    pts = [(secs(t), v) for t, v in points]
    j = 0
    for i in range(len(out)):
        while j + 1 < len(pts) and i >= pts[j + 1][0]:
            j += 1
        if j + 1 < len(pts):
            (a, va), (b, vb) = pts[j], pts[j + 1]
            g = va + (vb - va) * (i - a) / max(1, b - a)
        else:
            g = pts[-1][1]
        out[i] *= g
    return out


def decay(x, tau, attack=0.001):
    out = list(x)
    k = math.exp(-1.0 / (tau * RATE))
    g = 1.0
    a = max(1, secs(attack))
    for i in range(len(out)):
        out[i] *= g * min(1.0, i / a)
        g *= k
    return out


# ---- filters ---------------------------------------------------------------------------


def biquad(x, kind, freq, q=0.707):
    """RBJ cookbook low-pass, high-pass or band-pass (constant peak gain)."""
    w = TAU * freq / RATE
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2 * q)
    if kind == "low":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "high":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == "band":
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def formants(x, track, q=6.0, block=64):
    """Band-pass bank whose centre frequencies follow `track(t)` -> [(freq, gain)...];
    coefficients are updated every `block` samples (a vowel glide)."""
    n_f = len(track(0.0))
    state = [[0.0, 0.0, 0.0, 0.0] for _ in range(n_f)]
    out = [0.0] * len(x)
    for start in range(0, len(x), block):
        bands = track(start / RATE)
        for b, (f, gain) in enumerate(bands):
            w = TAU * f / RATE
            alpha = math.sin(w) / (2 * q)
            a0 = 1 + alpha
            b0, a1, a2 = alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0
            x1, x2, y1, y2 = state[b]
            for i in range(start, min(start + block, len(x))):
                v = x[i]
                y = b0 * (v - x2) - a1 * y1 - a2 * y2
                x2, x1, y2, y1 = x1, v, y1, y
                out[i] += y * gain
            state[b] = [x1, x2, y1, y2]
    return out


# ---- levels and output -----------------------------------------------------------------


def loudness(x, window=0.05):
    """RMS of the loudest `window` seconds."""
    w = max(1, secs(window))
    best = 0.0
    acc = sum(v * v for v in x[:w])
    best = acc
    for i in range(w, len(x)):
        acc += x[i] * x[i] - x[i - w] * x[i - w]
        best = max(best, acc)
    return math.sqrt(max(best, 0.0) / w)


def level(x, loud_db, peak_db=-4.0):
    """Scales to the target short-term loudness unless that would push the peak above
    `peak_db`."""
    peak = max(abs(v) for v in x)
    loud = loudness(x)
    gain = min(10 ** (loud_db / 20) / loud, 10 ** (peak_db / 20) / peak)
    return [v * gain for v in x]


def fade_out(x, seconds=0.005):
    n = min(len(x), secs(seconds))
    for i in range(n):
        x[len(x) - n + i] *= 1.0 - (i + 1) / n
    return x


def write_wav(path, x):
    frames = bytearray()
    for v in x:
        s = int(round(v * 32767))
        frames += struct.pack("<h", max(-32767, min(32767, s)))
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    os.replace(tmp, path)


# ---- the effects -----------------------------------------------------------------------


def cursor_tick(rng):
    """Light, dry tick for cursor moves and page turns."""
    tone = osc(lambda t: 2900 - 6000 * t, 0.05)
    click = biquad(noise(0.05, rng), "high", 4000)
    x = mix(decay(tone, 0.008), decay(click, 0.002), 0, 0.5)
    return fade_out(level(x, -20))


def setting_click(rng):
    """Woody double click for changing a setting: a tock and a lighter tick after it."""
    tock = decay(osc(lambda t: 950 - 2500 * t, 0.06, "triangle"), 0.012)
    snap = decay(biquad(noise(0.02, rng), "band", 2200, 1.5), 0.003)
    x = mix(tock, snap, 0, 0.6)
    tick = decay(osc(1500, 0.04, "triangle"), 0.008)
    x = mix(x, tick, 0.035, 0.45)
    return fade_out(level(x, -19))


def decision_chime(rng):
    """Two bright bell strikes a fourth apart: confirmed."""
    x = bell(freq_of(83), 0.55, 0.16)
    x = mix(x, bell(freq_of(88), 0.48, 0.18), 0.07, 0.9)
    return fade_out(level(x, -16), 0.03)


def level_up(rng):
    """A quick rising square-wave arpeggio that lands on a held, wavering top note."""
    x = []
    notes = [72, 76, 79, 84]
    for i, note in enumerate(notes[:-1]):
        tone = envelope(osc(freq_of(note), 0.09, "square"), [(0, 0), (0.004, 1), (0.07, 0.7),
                                                                  (0.09, 0)])
        mix(x, tone, i * 0.065)
    f = freq_of(88)
    top = osc(lambda t: f * (1 + 0.012 * math.sin(TAU * 7 * t)), 0.38, "square")
    top = envelope(top, [(0, 0), (0.005, 1), (0.1, 0.8), (0.38, 0)])
    mix(x, top, 3 * 0.065)
    x = biquad(x, "low", 6000)
    return fade_out(level(x, -16))


def milestone(rng):
    """A fast upward sweep into a shimmering G major bell chord."""
    sweep = osc(lambda t: 700 * 2 ** (t / 0.12 * 1.6), 0.12, "triangle")
    sweep = envelope(sweep, [(0, 0), (0.01, 0.6), (0.12, 0.9)])
    x = list(sweep)
    for j, note in enumerate((91, 95, 98, 103)):
        b = bell(freq_of(note), 0.8, 0.22)
        # A slow tremolo lets the chord sparkle.
        b = [v * (0.8 + 0.2 * math.sin(TAU * 9 * i / RATE + j)) for i, v in enumerate(b)]
        mix(x, b, 0.11 + 0.02 * j, 0.45)
    twinkle = decay(biquad(noise(0.5, rng), "band", 7000, 2.0), 0.12)
    mix(x, twinkle, 0.12, 0.3)
    return fade_out(level(x, -16), 0.03)


def soft_chime(rng):
    """Mellow strummed E major chord of soft bells: the round is over."""
    x = []
    soft = ((1, 1.0, 1.0), (2.0, 0.25, 0.5), (3.0, 0.06, 0.3))
    for j, note in enumerate((64, 68, 71, 76)):
        mix(x, bell(freq_of(note), 1.6, 0.45, soft), 0.045 * j, 0.5)
    x = biquad(x, "low", 3000)
    return fade_out(level(x, -19), 0.05)


def buzzer(rng):
    """Low, beating buzzer: two detuned saws and a square below, slightly sagging."""
    dur = 0.5
    sag = lambda base: (lambda t: base * (1 - 0.04 * max(0.0, t - 0.35) / 0.15))
    x = osc(sag(98), dur, "saw")
    mix(x, osc(sag(103.5), dur, "saw"), 0, 0.8)
    mix(x, osc(sag(49), dur, "square"), 0, 0.5)
    x = biquad(x, "low", 1400)
    x = envelope(x, [(0, 0), (0.012, 1), (0.42, 0.9), (0.5, 0)])
    return level(x, -17)


def shout(rng):
    """A crowd shouting "yo-ooh!" over a brass stab: the vowel glides from a bright
    'y' to a round 'o' while the voices scoop up to pitch."""
    dur = 1.5
    source = []
    for base in (185, 196, 220, 247, 262, 294, 330, 349):
        jitter = rng.uniform(-0.03, 0.03)
        rate = rng.uniform(5.0, 6.5)

        def contour(t, b=base * (1 + jitter), r=rate):
            scoop = 0.75 + 0.25 * min(1.0, t / 0.16)
            fall = 1 - 0.08 * max(0.0, t - 1.1) / 0.4
            return b * scoop * fall * (1 + 0.02 * math.sin(TAU * r * t))

        v = osc(contour, dur, "saw", phase=rng.random())
        start = rng.uniform(0.0, 0.05)
        v = envelope(v, [(0, 0), (0.04, 1), (1.15, 0.9), (1.5 - start, 0)])
        mix(source, v, start, 0.3)

    def vowel(t):
        k = min(1.0, t / 0.18)  # 'i' -> 'o'
        return [(300 + 200 * k, 1.0), (2200 - 1350 * k, 0.5 - 0.1 * k), (2900 - 500 * k, 0.2)]

    x = formants(source, vowel, q=5.0)
    breath = biquad(noise(dur, rng), "band", 1200, 0.8)
    x = mix(x, envelope(breath, [(0, 0), (0.05, 0.05), (1.2, 0.03), (1.5, 0)]))
    # Brass: a short pickup, then a held major chord.
    for note, at, length in ((67, 0.0, 0.1), (72, 0.12, 1.3), (76, 0.12, 1.3), (79, 0.12, 1.3)):
        b = biquad(osc(freq_of(note), length, "saw"), "low", 2500)
        b = envelope(b, [(0, 0), (0.02, 1), (length * 0.7, 0.8), (length, 0)])
        mix(x, b, at, 0.12)
    return fade_out(level(x, -14), 0.05)


def applause(rng):
    """A hall clapping: hundreds of short noise bursts, swelling in and dying away."""
    dur = 4.0
    table = noise(1.0, rng)
    shapes = []
    for tau in (0.003, 0.004, 0.006, 0.008):
        k = math.exp(-1.0 / (tau * RATE))
        shapes.append([k ** i for i in range(secs(tau * 6))])
    low, high = [0.0] * secs(dur), [0.0] * secs(dur)
    t = 0.0
    while t < dur - 0.05:
        density = 320 if t < 2.4 else 320 * max(0.05, 1 - (t - 2.4) / 1.5)
        swell = min(1.0, 0.2 + t / 0.35)
        shape = rng.choice(shapes)
        dst = low if rng.random() < 0.5 else high
        amp = rng.uniform(0.3, 1.0) * swell
        off = rng.randrange(len(table) - len(shape))
        start = secs(t)
        for i, g in enumerate(shape):
            if start + i < len(dst):
                dst[start + i] += table[off + i] * g * amp
        t += rng.expovariate(density)
    x = mix(biquad(low, "band", 1100, 1.2), biquad(high, "band", 2300, 1.0), 0, 0.8)
    x = envelope(x, [(0, 1), (3.0, 0.9), (dur, 0)])
    return level(x, -17)


def ranking_loop(rng):
    """Two bars of a gentle marimba figure over a soft pad, rendered around a circle so
    the tails of the last notes ring into the first: the loop has no seam."""
    bpm = 110
    eighth = 60.0 / bpm / 2
    n = secs(16 * eighth)
    ring = [0.0] * n

    def put(x, at):
        start = secs(at)
        for i, v in enumerate(x):
            ring[(start + i) % n] += v

    figure = [(60, 64, 67, 71, 72, 71, 67, 64), (57, 60, 64, 67, 69, 67, 64, 60)]
    for bar, notes in enumerate(figure):
        for i, note in enumerate(notes):
            tone = bell(freq_of(note + 12), 0.9, 0.16, ((1, 1.0, 1.0), (4.0, 0.15, 0.3),
                                                          (10.0, 0.04, 0.1)))
            put([v * (0.8 if i % 2 else 1.0) * 0.4 for v in tone], (bar * 8 + i) * eighth)
    for bar, chord in enumerate(((48, 55, 64, 71), (45, 52, 60, 67))):
        for note in chord:
            f = freq_of(note)
            tone = osc(lambda t, f=f: f * (1 + 0.003 * math.sin(TAU * 0.7 * t)), 8 * eighth)
            tone = envelope(tone, [(0, 0), (0.4, 1), (8 * eighth - 0.3, 1), (8 * eighth, 0)])
            # The pads cross-fade over the bar line, which the ring wraps at the end too.
            put([v * 0.07 for v in tone], bar * 8 * eighth + 0.15)
    shaker = biquad(noise(0.05, rng), "high", 6000)
    for i in range(16):
        put([v * (0.6 if i % 2 else 1.0) for v in decay(shaker, 0.015)], i * eighth)
    return level(ring, -22)


EFFECTS = {
    "cursor31": cursor_tick,
    "cursor12": setting_click,
    "decide9": decision_chime,
    "status1": level_up,
    "se-013": milestone,
    "soft-003": soft_chime,
    "buuu": buzzer,
    "yooo": shout,
    "surroundings_10": applause,
    "loop2": ranking_loop,
}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in EFFECTS:
        sys.exit("usage: synth.py {%s} OUT.wav" % ",".join(EFFECTS))
    name = sys.argv[1]
    rng = random.Random(name)  # the same file on every build
    write_wav(sys.argv[2], EFFECTS[name](rng))


if __name__ == "__main__":
    main()
