#!/usr/bin/env python3
"""Draws the phone's screen pictures (charging, cracked) into assets/textures/."""
import math, struct, sys, zlib
from pathlib import Path

W, H = 128, 256


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(data)


def canvas(rgb):
    return [[c for _ in range(W) for c in rgb] for _ in range(H)]


def dot(p, x, y, rgb, r=2):
    for yy in range(int(y) - r, int(y) + r + 1):
        for xx in range(int(x) - r, int(x) + r + 1):
            if 0 <= xx < W and 0 <= yy < H:
                p[yy][xx * 3:xx * 3 + 3] = rgb


def line(p, a, b, rgb, r=1):
    n = int(max(abs(b[0] - a[0]), abs(b[1] - a[1]))) + 1
    for i in range(n + 1):
        t = i / n
        dot(p, a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, rgb, r)


def charging():
    p = canvas((40, 200, 120))
    bolt = [(74, 50), (44, 136), (68, 136), (54, 206), (88, 112), (64, 112), (80, 50)]
    for a, b in zip(bolt, bolt[1:]):
        line(p, a, b, (255, 255, 255), 4)
    return p


def cracked():
    p = canvas((30, 34, 48))
    cx, cy = 80, 90
    for k in range(9):
        ang = k * 2 * math.pi / 9 + 0.3
        x, y = cx, cy
        for _ in range(6):
            nx = x + math.cos(ang) * 28 + ((k * 7) % 11 - 5)
            ny = y + math.sin(ang) * 28 + ((k * 5) % 9 - 4)
            line(p, (x, y), (nx, ny), (235, 240, 255), 1)
            x, y, ang = nx, ny, ang + 0.25 * (1 if k % 2 else -1)
    return p


def idle():
    p = canvas((27, 38, 59))
    for a, b in [((34, 100), (94, 100)), ((94, 100), (94, 150)), ((94, 150), (34, 150)), ((34, 150), (34, 100))]:
        line(p, a, b, (200, 210, 230), 2)
    line(p, (96, 116), (100, 134), (200, 210, 230), 3)
    for y in range(104, 147):
        for x in range(38, 48):
            p[y][x * 3:x * 3 + 3] = (255, 77, 77)
    return p


out = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/textures")
png(out / "screen_charging.png", charging())
png(out / "screen_broken.png", cracked())
png(out / "screen_idle.png", idle())
