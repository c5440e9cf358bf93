# SPDX-License-Identifier: MIT
"""The length of a Standard MIDI File in seconds: the time of its last event (the end of
its longest track), through the tempo changes. Where the game loops a tune."""
import struct


def _varlen(data, at):
    value = 0
    while True:
        b = data[at]
        at += 1
        value = value << 7 | (b & 0x7F)
        if not b & 0x80:
            return value, at


def midi_seconds(path):
    data = open(path, "rb").read()
    if data[:4] != b"MThd":
        raise ValueError(path + ": not a MIDI file")
    _, _, ntracks, division = struct.unpack(">IHHH", data[4:14])
    if division & 0x8000:
        raise ValueError(path + ": SMPTE time is not supported")
    at = 8 + struct.unpack(">I", data[4:8])[0]
    tempos = [(0, 500000)]  # (tick, microseconds per quarter note)
    end_tick = 0
    for _ in range(ntracks):
        if data[at:at + 4] != b"MTrk":
            raise ValueError(path + ": bad track")
        length = struct.unpack(">I", data[at + 4:at + 8])[0]
        at, stop, tick, status = at + 8, at + 8 + length, 0, 0
        while at < stop:
            delta, at = _varlen(data, at)
            tick += delta
            b = data[at]
            if b == 0xFF:
                kind = data[at + 1]
                size, at = _varlen(data, at + 2)
                if kind == 0x51:
                    tempos.append((tick, int.from_bytes(data[at:at + 3], "big")))
                at += size
            elif b in (0xF0, 0xF7):
                size, at = _varlen(data, at + 1)
                at += size
            else:
                if b & 0x80:
                    status = b
                    at += 1
                at += 1 if status & 0xF0 in (0xC0, 0xD0) else 2
        end_tick = max(end_tick, tick)
    tempos.sort()
    seconds, last_tick, tempo = 0.0, 0, 500000
    for t, value in tempos:
        if t >= end_tick:
            break
        seconds += (t - last_tick) * tempo / 1e6 / division
        last_tick, tempo = t, value
    return seconds + (end_tick - last_tick) * tempo / 1e6 / division
