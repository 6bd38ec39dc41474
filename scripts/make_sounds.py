#!/usr/bin/env python3
"""Makes the game's sound effects in assets/sounds/ (mono Ogg Vorbis, 44.1 kHz).

The tuned ones (coins, charge, win, fail, bottles) are short MIDI phrases rendered with the GM
soundfont like the music (scripts/make_music.py); the knocks, cracks and whooshes are synthesised
here. Each effect is levelled to its loudness below (the loudest tenth of a second, in dBFS), which
scripts/sound-levels checks against the music. Needs fluidsynth, fluid-soundfont-gm and
vorbis-tools (scripts/setup --sound).
"""
import array
import math
import os
import random
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_music import OUT, RATE, SOUNDFONT, TPQ, Score, pitch, read_wav  # noqa: E402

LOUD = -12.0  # the moments that matter: win, charge, coins, break
MID = -15.0  # knocks and bounces heard many times a level
SOFT = -19.0  # buttons and ticks
KNEE, CEILING = 0.7, 0.8  # a soft limiter rounds attacks off above KNEE, never past -2 dBFS


def render_phrase(build, seconds):
    """A short MIDI phrase through fluidsynth, as mono floats."""
    s = Score(120, 1)
    build(s)
    with tempfile.TemporaryDirectory() as tmp:
        mid, raw = os.path.join(tmp, "fx.mid"), os.path.join(tmp, "fx.wav")
        s.write(mid)
        subprocess.run(["fluidsynth", "-q", "-n", "-i", "-C", "0", "-R", "1", "-g", "0.6", "-r", str(RATE),
                        "-T", "wav", "-F", raw, SOUNDFONT, mid], check=True, stdout=subprocess.DEVNULL)
        channels, samples = read_wav(raw)
    n = min(int(seconds * RATE), len(samples) // channels)
    out = [sum(samples[i * channels + c] for c in range(channels)) / (channels * 32768) for i in range(n)]
    fade = int(0.03 * RATE)  # the phrase is cut where it has rung long enough
    for i in range(fade):
        out[n - fade + i] *= 1 - (i + 1) / fade
    return out


def at(seconds):
    return int(seconds * 2 * TPQ)  # ticks at 120 beats a minute


def env(t, attack, decay):
    return min(1.0, t / attack) * math.exp(-decay * t) if attack > 0 else math.exp(-decay * t)


def noise_band(n, low, high, rng):
    """White noise through a simple band-pass (two one-pole filters)."""
    a_hi = math.exp(-2 * math.pi * high / RATE)
    a_lo = math.exp(-2 * math.pi * low / RATE)
    lp = hp_prev = hp = 0.0
    out = []
    for _ in range(n):
        x = rng.uniform(-1, 1)
        lp = (1 - a_hi) * x + a_hi * lp
        hp = a_lo * (hp + lp - hp_prev)
        hp_prev = lp
        out.append(hp)
    return out


def swept_noise(seconds, centres, q, rng):
    """Noise through a resonant band-pass whose centre follows `centres` (a function of 0..1)."""
    n = int(seconds * RATE)
    y1 = y2 = x1 = x2 = 0.0
    out = []
    for i in range(n):
        f = centres(i / n)
        w = 2 * math.pi * f / RATE
        alpha = math.sin(w) / (2 * q)
        b0, a0, a1, a2 = alpha, 1 + alpha, -2 * math.cos(w), 1 - alpha
        x = rng.uniform(-1, 1)
        y = (b0 * x - b0 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def tap(rng):
    # A soft round pop: a sine that drops quickly, with a breath of click at the front.
    n = int(0.09 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (520 + 900 * math.exp(-t * 70)) / RATE
        out.append(math.sin(phase) * env(t, 0.001, 55) + 0.15 * rng.uniform(-1, 1) * math.exp(-t * 900))
    return out


def wire_tap(rng):
    # A tiny metal tick: two inharmonic partials.
    n = int(0.08 * RATE)
    return [(math.sin(2 * math.pi * 3150 * i / RATE) + 0.6 * math.sin(2 * math.pi * 4870 * i / RATE))
            * env(i / RATE, 0.0005, 70) for i in range(n)]


def knock(freq, seconds, decay, grit, rng):
    """A body thud: a falling low sine plus a short burst of filtered noise."""
    n = int(seconds * RATE)
    body = noise_band(n, 200, 2500, rng)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * freq * (1 + 0.6 * math.exp(-t * 40)) / RATE
        out.append(math.sin(phase) * env(t, 0.001, decay) + grit * body[i] * math.exp(-t * 60))
    return out


def border_hit(rng):
    # The ball's bounce off a wall: a rubbery knock with a short upward bend.
    n = int(0.22 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (180 + 140 * math.exp(-t * 30) + 40 * math.sin(t * 60)) / RATE
        out.append(math.sin(phase) * env(t, 0.002, 22) + 0.2 * rng.uniform(-1, 1) * math.exp(-t * 300))
    return out


def screen_break(rng):
    # A screen cracking: a sharp crack, a low thump and a scatter of glassy tinkles.
    n = int(0.8 * RATE)
    crack = noise_band(n, 1200, 5000, rng)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        out[i] = 0.9 * crack[i] * env(t, 0.002, 35) + 0.5 * math.sin(2 * math.pi * 90 * t) * env(t, 0.002, 25)
    for _ in range(14):
        start = rng.uniform(0.02, 0.45)
        f = rng.uniform(2500, 6500)
        amp = rng.uniform(0.12, 0.3) * math.exp(-start * 3)
        s0 = int(start * RATE)
        for i in range(int(0.12 * RATE)):
            if s0 + i >= n:
                break
            t = i / RATE
            out[s0 + i] += amp * math.sin(2 * math.pi * f * t) * env(t, 0.0005, 45)
    return out


def brick(rng):
    # A block sliding into place: a dull knock and a crumble.
    out = knock(110, 0.35, 18, 0.6, rng)
    grains = noise_band(len(out), 300, 3000, rng)
    for g in range(6):
        s0 = int(rng.uniform(0.03, 0.18) * RATE)
        for i in range(int(0.03 * RATE)):
            if s0 + i < len(out):
                out[s0 + i] += 0.25 * grains[s0 + i] * math.exp(-i / RATE * 90)
    return out


def whoosh(rng):
    # A swipe: noise swept up then down through a resonant band.
    n_s = 0.38
    out = swept_noise(n_s, lambda x: 500 + 2200 * math.sin(math.pi * min(1.0, x * 1.3)), 2.5, rng)
    n = len(out)
    return [v * math.sin(math.pi * (i / n)) ** 1.5 for i, v in enumerate(out)]


def coin(s):
    # The key pick-up: a bright two-note chime, glockenspiel over celesta.
    s.instrument(0, 9, 120)
    s.instrument(1, 8, 110)
    for ch, vel in ((0, 112), (1, 96)):
        s.note(0, at(0.07), ch, "B5", vel)
        s.note(at(0.07), at(0.4), ch, "E6", vel + 8)


def coin_add(s):
    # Coins landing in the total: a quick run up to a shimmer.
    s.instrument(0, 9, 120)
    s.instrument(1, 8, 100)
    for k, name in enumerate(["E6", "G6", "C7"]):
        s.note(at(0.045 * k), at(0.2), 0, name, 100 + 8 * k)
        s.note(at(0.045 * k), at(0.2), 1, name, 80)


def charge(s):
    # The phone meets its charger: a rising celesta and harp run that lands on a bright chord.
    s.instrument(0, 8, 120)
    s.instrument(1, 46, 110)
    s.instrument(2, 11, 90)  # vibraphone, the held chord
    for k, name in enumerate(["C5", "E5", "G5", "C6", "E6", "G6"]):
        s.note(at(0.05 * k), at(0.2), 0, name, 96 + 4 * k)
        s.note(at(0.05 * k), at(0.2), 1, name, 80)
    for name in ["C6", "E6", "G6", "C7"]:
        s.note(at(0.3), at(0.6), 2, name, 92)


def win(s):
    # The level won: a marimba and glockenspiel flourish up to a held major chord, with a tambourine.
    s.instrument(0, 12, 127)
    s.instrument(1, 9, 100)
    s.instrument(2, 45, 100)
    s.instrument(3, 32, 110)
    run = ["G4", "C5", "E5", "G5", "E5", "G5"]
    for k, name in enumerate(run):
        s.note(at(0.1 * k), at(0.1), 0, name, 100 + 3 * k)
    for name in ["C5", "E5", "G5", "C6"]:
        s.note(at(0.62), at(0.9), 0, name, 116)
        s.note(at(0.62), at(0.9), 2, pitch(name) - 12, 96)
    s.note(at(0.62), at(1.0), 1, "C7", 104)
    s.note(at(0.62), at(1.0), 1, "G6", 96)
    s.note(at(0.62), at(0.8), 3, "C2", 110)
    for k in range(4):
        s.note(at(0.62 + 0.07 * k), at(0.05), 9, 54, 70 - 8 * k)


def fail(s):
    # The level lost: a friendly vibraphone shrug down to a soft low note.
    s.instrument(0, 11, 120)
    s.instrument(1, 32, 100)
    for k, name in enumerate(["G4", "F#4", "F4"]):
        s.note(at(0.18 * k), at(0.16), 0, name, 96 - 6 * k)
    s.note(at(0.56), at(0.6), 0, "E4", 84)
    s.note(at(0.56), at(0.6), 1, "C2", 92)


def bottle(key, block):
    def phrase(s):
        # A flipped bottle landing: a hollow woodblock knock under a marimba note.
        s.instrument(0, 12, 110)
        s.note(0, at(0.15), 0, key, 100)
        s.note(0, at(0.05), 9, block, 90)

    return phrase


def loudest_window_db(samples, window=0.1):
    n = max(1, int(window * RATE))
    best = 0.0
    total = sum(v * v for v in samples[:n])
    best = total
    for i in range(n, len(samples)):
        total += samples[i] * samples[i] - samples[i - n] * samples[i - n]
        best = max(best, total)
    return 10 * math.log10(max(best / n, 1e-12))


def limit(v):
    a = abs(v)
    if a <= KNEE:
        return v
    return math.copysign(KNEE + (CEILING - KNEE) * math.tanh((a - KNEE) / (CEILING - KNEE)), v)


def decoded_peak_db(path):
    stats = subprocess.run(["sox", path, "-n", "stats"], check=True, capture_output=True, text=True).stderr
    return next(float(line.split()[-1]) for line in stats.splitlines() if line.startswith("Pk lev dB"))


def write(name, samples, loudness_db):
    # Two passes: the limiter takes a little off the loudness it is given.
    gain = 1.0
    for _ in range(2):
        gain *= 10 ** ((loudness_db - loudest_window_db([limit(v * gain) for v in samples])) / 20)
    target = os.path.join(OUT, name + ".ogg")
    # Lossy coding can push a noisy attack past the ceiling: turn down until it stays under -1 dBFS.
    for _ in range(4):
        pcm = array.array("h", (round(limit(v * gain) * 32767) for v in samples))
        if sys.byteorder == "big":
            pcm.byteswap()
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, name + ".wav")
            with wave.open(wav, "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(pcm.tobytes())
            subprocess.run(["oggenc", "-Q", "-q", "3", "-o", target, wav], check=True)
        peak = decoded_peak_db(target)
        if peak <= -1.0:
            break
        gain *= 10 ** ((-1.5 - peak) / 20)


def main():
    rng = random.Random(7)
    write("tap", tap(rng), SOFT)
    write("wire_tap", wire_tap(rng), SOFT)
    write("border_hit", border_hit(rng), MID)
    write("wall", knock(150, 0.18, 30, 0.35, rng), MID)
    write("brick", brick(rng), MID)
    write("whoosh", whoosh(rng), MID)
    write("break", screen_break(rng), LOUD)
    write("coin", render_phrase(coin, 0.6), LOUD)
    write("coin_add", render_phrase(coin_add, 0.45), LOUD)
    write("charge", render_phrase(charge, 1.1), LOUD)
    write("win", render_phrase(win, 2.0), LOUD)
    write("fail", render_phrase(fail, 1.3), MID)
    write("bottle1", render_phrase(bottle("A5", 77), 0.3), MID)
    write("bottle2", render_phrase(bottle("C6", 76), 0.3), MID)


if __name__ == "__main__":
    main()
