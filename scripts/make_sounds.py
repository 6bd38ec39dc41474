#!/usr/bin/env python3
"""Makes the game's small sound effects in assets/sounds/ (16-bit mono WAV, 44.1 kHz)."""
import math
import os
import random
import struct
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))


def tone(freqs, seconds, decay=6.0, volume=0.6):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-decay * t) * min(1.0, t * 400)
        out.append(volume * env * sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs))
    return out


def sequence(notes, step, length):
    out = []
    for f in notes:
        out += tone([f, f * 2], length, decay=5)[: int(RATE * step)]
    return out + tone([notes[-1], notes[-1] * 1.5], length * 2, decay=3)


random.seed(7)
write("tap.wav", tone([1800, 2400], 0.05, decay=60, volume=0.5))
write("coin.wav", tone([1318.5], 0.08, decay=20) + tone([1760, 2637], 0.3, decay=9))
write("win.wav", sequence([523.3, 659.3, 784.0, 1046.5], 0.11, 0.3))
write("fail.wav", [0.5 * math.sin(2 * math.pi * (440 - 300 * i / (RATE * 0.6)) * i / RATE) * (1 - i / (RATE * 0.6))
                   for i in range(int(RATE * 0.6))])
write("whoosh.wav", [random.uniform(-1, 1) * 0.4 * math.sin(math.pi * i / (RATE * 0.4)) for i in range(int(RATE * 0.4))])
write("break.wav", [random.uniform(-1, 1) * 0.7 * math.exp(-12 * i / RATE) for i in range(int(RATE * 0.35))])
write("charge.wav", sequence([392.0, 523.3, 784.0], 0.08, 0.25))
write("coin_add.wav", tone([1567.98, 2093.0], 0.15, decay=14))
write("border_hit.wav", tone([180, 260], 0.12, decay=30, volume=0.7))
write("wire_tap.wav", tone([2600, 3100], 0.04, decay=80, volume=0.4))
write("brick.wav", [random.uniform(-1, 1) * 0.5 * math.exp(-25 * i / RATE) for i in range(int(RATE * 0.2))])
write("wall.wav", tone([140, 210], 0.1, decay=35, volume=0.7))
write("bottle1.wav", tone([880, 1320], 0.18, decay=16))
write("bottle2.wav", tone([988, 1480], 0.18, decay=16))


def music():
    # A gentle four-bar loop: a soft chord each half second over a low root.
    chords = [[261.6, 329.6, 392.0], [220.0, 261.6, 329.6], [174.6, 220.0, 261.6], [196.0, 246.9, 293.7]]
    out = []
    for chord in chords * 2:
        out += tone(chord + [chord[0] / 2], 0.5, decay=2.5, volume=0.25)
    return out


write("music.wav", music())
