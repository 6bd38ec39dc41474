#!/usr/bin/env python3
"""Writes the game's music scores as MIDI files and renders them into seamless Ogg loops.

    scripts/make_music.py            scores (assets/sounds/*.mid) and renders (assets/sounds/*.ogg)
    scripts/make_music.py --scores   only the MIDI scores

The scores are written out below as notes; a designer edits them here. Rendering needs Debian's
fluidsynth, fluid-soundfont-gm and vorbis-tools (scripts/setup --sound installs them); the game and
its tests only need the committed .ogg files.

Each loop is rendered twice in a row and the second pass is kept, so the notes still ringing at the
loop's end sound again over its start; the last few milliseconds are blended into the samples that
came just before the second pass, so the loop's last sample runs straight into its first.
"""
import array
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "sounds")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
TPQ = 480  # MIDI ticks per quarter note
TARGET_RMS_DB = -20.0  # the music file's loudness; the game plays it quieter still (see sound-levels)
BLEND_FRAMES = 2048

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'C5' -> 72, 'F#4' -> 66, 'Bb3' -> 58."""
    n = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


CHORDS = {  # root position triads (and a seventh) in the middle register
    "C": ["C4", "E4", "G4"], "Dm": ["D4", "F4", "A4"], "Em": ["E4", "G4", "B4"], "F": ["F4", "A4", "C5"],
    "G": ["G3", "B3", "D4"], "Am": ["A3", "C4", "E4"], "G7": ["G3", "B3", "F4"], "Dm7": ["D4", "F4", "C5"],
}
ROOTS = {"C": "C2", "Dm": "D2", "Em": "E2", "F": "F2", "G": "G2", "Am": "A2", "G7": "G2", "Dm7": "D2"}
FIFTHS = {"C": "G2", "Dm": "A2", "Em": "B2", "F": "C3", "G": "D3", "Am": "E3", "G7": "D3", "Dm7": "A2"}


class Score:
    """Notes by channel, in ticks; writes a type-1 MIDI file."""

    def __init__(self, bpm, bars):
        self.bpm = bpm
        self.bar = 4 * TPQ
        self.length = bars * self.bar
        self.programs = {}  # channel -> (program, volume, pan)
        self.notes = []  # (start, duration, channel, key, velocity)

    def instrument(self, channel, program, volume=100, pan=64):
        self.programs[channel] = (program, volume, pan)

    def note(self, start, duration, channel, key, velocity):
        self.notes.append((start, duration, channel, key if isinstance(key, int) else pitch(key), velocity))

    def melody(self, channel, bar, text, velocity=90, octave_up=0):
        """'E5 2 G5 2 r 2 C6 2': notes and rests with lengths in eighths, from the start of `bar`."""
        at = bar * self.bar
        words = text.split()
        for name, eighths in zip(words[::2], words[1::2]):
            length = int(float(eighths) * TPQ / 2)
            if name != "r":
                accent = velocity + (6 if (at % self.bar) == 0 else 0)
                self.note(at, int(length * 0.92), channel, pitch(name) + 12 * octave_up, min(127, accent))
            at += length

    def write(self, path, passes=1):
        """The score `passes` times in a row, then a bar of silence for the last notes to ring."""
        track0 = [(0, bytes([0xFF, 0x51, 3]) + (60_000_000 // self.bpm).to_bytes(3, "big"))]
        track0.append((0, bytes([0xFF, 0x58, 4, 4, 2, 24, 8])))
        events = []
        for ch, (program, volume, pan) in self.programs.items():
            events += [(0, bytes([0xC0 | ch, program])), (0, bytes([0xB0 | ch, 7, volume])),
                       (0, bytes([0xB0 | ch, 10, pan])), (0, bytes([0xB0 | ch, 91, 40])),
                       (0, bytes([0xB0 | ch, 93, 0]))]
        for p in range(passes):
            for start, duration, ch, key, velocity in self.notes:
                t = p * self.length + start
                events.append((t + duration, bytes([0x80 | ch, key, 0])))
                events.append((t, bytes([0x90 | ch, key, velocity])))
        end = passes * self.length + self.bar
        events.append((end, bytes([0xB0, 123, 0])))  # all notes off, where the file ends
        tracks = [track0, sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80))]
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TPQ))
            for track in tracks:
                body = bytearray()
                now = 0
                for t, data in track:
                    body += varlen(t - now) + data
                    now = t
                body += varlen(0) + bytes([0xFF, 0x2F, 0])
                f.write(b"MTrk" + struct.pack(">I", len(body)) + bytes(body))

    def seconds(self):
        return self.length / TPQ * 60 / self.bpm


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def bars_of(progression):
    """'C G Am F/G' -> per bar a list of (chord, beats)."""
    out = []
    for bar in progression.split():
        parts = bar.split("/")
        out.append([(c, 4 / len(parts)) for c in parts])
    return out


def play_score():
    """The levels' loop: 120 beats a minute, 32 bars (64 s) of marimba, pizzicato, bass and brushes."""
    s = Score(120, 32)
    lead, sparkle, pluck, bass, pad, flute, drums = 0, 1, 2, 3, 4, 5, 9
    s.instrument(lead, 12, 110, 58)  # marimba
    s.instrument(sparkle, 9, 70, 80)  # glockenspiel
    s.instrument(pluck, 45, 85, 40)  # pizzicato strings
    s.instrument(bass, 32, 105, 64)  # acoustic bass
    s.instrument(pad, 48, 50, 64)  # strings, the bridge only
    s.instrument(flute, 73, 85, 70)  # flute, the bridge's tune
    s.instrument(drums, 0, 80, 64)
    verse = bars_of("C G Am F C G F/G C")
    bridge = bars_of("F G Em Am F G Dm7 G")
    last = bars_of("C G Am F C G F/G G7")
    progression = verse + verse + bridge + last

    tune_a = ["E5 2 G5 2 C6 2 G5 2", "D6 3 B5 1 G5 2 D5 2", "C6 2 A5 2 E5 2 A5 2", "A5 3 G5 1 F5 2 A5 2",
              "G5 2 E5 1 G5 1 C6 2 E6 2", "D6 2 B5 1 D6 1 G6 2 D6 2", "C6 2 A5 2 B5 2 D6 2", "C6 6 r 2"]
    tune_b = ["E5 1 G5 1 C6 1 E6 1 D6 2 C6 2", "B5 1 D6 1 G5 2 B5 2 D6 2", "C6 1 E6 1 A5 2 C6 2 E6 2",
              "F6 2 E6 1 D6 1 C6 2 A5 2", "G5 2 C6 2 E6 2 G6 2", "F6 2 D6 2 B5 2 G5 2", "A5 2 C6 2 D6 2 B5 2",
              "C6 4 r 2 G5 2"]
    tune_bridge = ["A5 4 C6 2 A5 2", "B5 4 D6 2 B5 2", "G5 3 B5 1 E6 4", "E6 2 D6 2 C6 2 A5 2",
                   "F5 2 A5 2 C6 2 F6 2", "E6 2 D6 2 B5 2 G5 2", "A5 2 D6 2 F6 2 E6 2", "D6 4 B5 2 D6 2"]
    tune_last = tune_a[:7] + ["D6 2 B5 2 G5 2 F5 2"]
    for i, text in enumerate(tune_a):
        s.melody(lead, i, text, 92)
    for i, text in enumerate(tune_b):
        s.melody(lead, 8 + i, text, 92)
        s.melody(sparkle, 8 + i, text, 62)
    for i, text in enumerate(tune_bridge):
        s.melody(flute, 16 + i, text, 84)
    # The marimba answers the flute at each bar's end.
    for i, chord in enumerate(bridge):
        top = [pitch(n) + 12 for n in CHORDS[chord[-1][0]]]
        for k, key in enumerate(reversed(top)):
            s.note((16 + i) * s.bar + 3 * TPQ + k * TPQ // 3, TPQ // 3, lead, key, 70)
    for i, text in enumerate(tune_last):
        s.melody(lead, 24 + i, text, 94)
        if i >= 4:
            s.melody(sparkle, 24 + i, text, 58)

    for b, chords in enumerate(progression):
        at = b * s.bar
        for chord, beats in chords:
            span = int(beats * TPQ)
            # Off-beat plucks, a bouncy "and" after every beat.
            for beat in range(int(beats)):
                for key in CHORDS[chord]:
                    s.note(at + beat * TPQ + TPQ // 2, TPQ // 3, pluck, pitch(key) + 12, 58 + 6 * (beat % 2))
            # Bass: root and fifth on the beats, a walk-up on the fourth.
            s.note(at, TPQ - 40, bass, ROOTS[chord], 96)
            if beats >= 4:
                s.note(at + TPQ, TPQ - 40, bass, FIFTHS[chord], 80)
                s.note(at + 2 * TPQ, TPQ - 40, bass, pitch(ROOTS[chord]) + 12, 88)
                s.note(at + 3 * TPQ, TPQ - 40, bass, FIFTHS[chord], 80)
            else:
                s.note(at + TPQ, TPQ - 40, bass, FIFTHS[chord], 80)
            if 16 <= b < 24:
                for key in CHORDS[chord]:
                    s.note(at, span - 20, pad, key, 56)
            at += span

    for b in range(32):
        at = b * s.bar
        bridge_bar = 16 <= b < 24
        for eighth in range(8):
            t = at + eighth * TPQ // 2
            s.note(t, TPQ // 4, drums, 42, (44 if eighth % 2 == 0 else 30) - (8 if bridge_bar else 0))  # hat
        s.note(at, TPQ // 2, drums, 36, 84)  # kick
        if not bridge_bar:
            s.note(at + 2 * TPQ, TPQ // 2, drums, 36, 70)
            s.note(at + 3 * TPQ + TPQ // 2, TPQ // 4, drums, 36, 50)
        for beat in (1, 3):
            s.note(at + beat * TPQ, TPQ // 2, drums, 37 if bridge_bar else 39, 62 if bridge_bar else 58)  # stick, clap
        if b % 8 == 7:  # a tambourine lift into the next section
            for k in range(4):
                s.note(at + 2 * TPQ + k * TPQ // 2, TPQ // 4, drums, 54, 50 + 6 * k)
    return s


def calm_score():
    """The menu's and reward screens' loop: 90 beats a minute, 24 bars (64 s) of celesta over guitar."""
    s = Score(90, 24)
    lead, guitar, pad, bass = 0, 1, 2, 3
    s.instrument(lead, 8, 95, 70)  # celesta
    s.instrument(guitar, 24, 95, 50)  # nylon guitar
    s.instrument(pad, 89, 55, 64)  # warm pad
    s.instrument(bass, 32, 85, 64)  # acoustic bass
    progression = bars_of("C Em Am F C G F G") * 2 + bars_of("F G Em Am Dm7 G F G")
    tunes = ["G5 4 E5 2 G5 2", "B5 6 G5 2", "C6 4 A5 2 E5 2", "F5 6 A5 2",
             "G5 3 E5 1 C5 2 E5 2", "D5 6 r 2", "C5 2 F5 2 A5 2 C6 2", "B5 6 r 2",
             "E6 4 D6 2 C6 2", "B5 4 G5 4", "C6 2 E6 2 A5 4", "A5 4 F5 2 A5 2",
             "G5 4 C6 2 E6 2", "D6 6 B5 2", "A5 4 C6 2 F5 2", "G5 6 r 2",
             "A5 4 F5 2 C6 2", "B5 4 G5 2 D6 2", "G5 4 B5 2 E6 2", "C6 6 A5 2",
             "F5 2 A5 2 D6 4", "B5 4 D6 2 G5 2", "A5 4 F5 2 A5 2", "B5 4 D5 4"]
    for i, text in enumerate(tunes):
        s.melody(lead, i, text, 78)
    for b, chords in enumerate(progression):
        at = b * s.bar
        for chord, beats in chords:
            keys = [pitch(k) for k in CHORDS[chord]]
            # A rolling arpeggio in eighths: root, fifth, third an octave up, fifth again.
            pattern = [keys[0], keys[2], keys[1] + 12, keys[2], keys[0] + 12, keys[2], keys[1] + 12, keys[2]]
            for k in range(int(beats * 2)):
                s.note(at + k * TPQ // 2, TPQ, guitar, pattern[k % 8], 64 if k % 2 == 0 else 52)
            for key in keys:
                s.note(at, int(beats * TPQ) - 20, pad, key, 48)
            s.note(at, int(beats * TPQ) - 60, bass, ROOTS[chord], 76)
            at += int(beats * TPQ)
    return s


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getframerate() == RATE, path
        channels = w.getnchannels()
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    return channels, samples


def render(score, name, quality):
    """Renders two passes of `score` and keeps the second as a loop, levelled to TARGET_RMS_DB."""
    frames = round(score.seconds() * RATE)
    with tempfile.TemporaryDirectory() as tmp:
        mid, raw, loop = (os.path.join(tmp, n) for n in ("two.mid", "two.wav", "loop.wav"))
        score.write(mid, passes=2)
        subprocess.run(["fluidsynth", "-q", "-n", "-i", "-C", "0", "-R", "1", "-g", "0.5", "-r", str(RATE),
                        "-T", "wav", "-F", raw, SOUNDFONT, mid], check=True, stdout=subprocess.DEVNULL)
        channels, s = read_wav(raw)
        assert len(s) >= 2 * frames * channels, "the render ends before its second pass does"
        out = s[frames * channels: 2 * frames * channels]
        # Blend the end into what led up to the second pass, so the seam is as smooth as the render.
        lead_in = s[(frames - BLEND_FRAMES) * channels: frames * channels]
        base = (frames - BLEND_FRAMES) * channels
        mixed = array.array("d", out)
        for i in range(BLEND_FRAMES * channels):
            w = (i // channels + 1) / BLEND_FRAMES
            mixed[base + i] = (1 - w) * out[base + i] + w * lead_in[i]
        rms = math.sqrt(sum(v * v for v in mixed) / len(mixed)) / 32768
        peak = max(abs(v) for v in mixed) / 32768
        gain = min(10 ** (TARGET_RMS_DB / 20) / rms, 0.89 / peak)  # never past -1 dBFS
        levelled = array.array("h", (max(-32767, min(32767, round(v * gain))) for v in mixed))
        if sys.byteorder == "big":
            levelled.byteswap()
        with wave.open(loop, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(levelled.tobytes())
        target = os.path.join(OUT, name + ".ogg")
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--resample", "32000", "-o", target, loop],
                       check=True)
    print(f"{name}.ogg: {frames / RATE:.2f} s, {os.path.getsize(target) // 1024} KB")


def main():
    scores = {"music": (play_score(), 0), "music_calm": (calm_score(), -1)}
    for name, (score, _) in scores.items():
        score.write(os.path.join(OUT, name + ".mid"))
    if "--scores" in sys.argv:
        return
    for name, (score, quality) in scores.items():
        render(score, name, quality)


if __name__ == "__main__":
    main()
