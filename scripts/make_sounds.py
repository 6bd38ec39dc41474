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
