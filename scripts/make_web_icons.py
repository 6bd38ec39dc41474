#!/usr/bin/env python3
"""Draws the web page's home-screen icons into apps/ampere/web/icons/ (plain Python).

The emblem is the game's own pieces in its palette: the dark phone in its Tangerine case, its
screen lit Mint with the charging bolt, and the Mint plug coming up to it, on a Sky tile that
darkens to Sky deep. Phones ask for 192 and 512 (Android), 180 (iOS) and a maskable 512 whose
emblem keeps inside the middle 80 % that every mask shape leaves. Building and testing never
run this: the PNGs are committed. Run again after changing a shape:  scripts/make_web_icons.py
"""
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_ui_textures import circle, cov, over, rrect, seg, tri_sdf  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "apps" / "ampere" / "web" / "icons"
SKY = (0x5D, 0xB8, 0xF5)
SKY_DEEP = (0x3C, 0x8F, 0xE0)
INK = (0x26, 0x30, 0x5C)
WHITE = (0xFF, 0xFF, 0xFF)
MINT = (0x2E, 0xD3, 0xA0)
PHONE = (0x2B, 0x2F, 0x4A)
TANGERINE = (0xFF, 0x8C, 0x42)
SILVER = (0xD8, 0xDE, 0xE8)


def write_png(path, size, rows):
    """rows: (r, g, b, a) floats 0..1, top row first; an 8-bit RGBA PNG."""
    raw = b"".join(b"\x00" + bytes(max(0, min(255, round(c * 255))) for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    print(f"{path.name}: {size} x {size}")


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def emblem(px, u, v, k):
    """Paints the emblem at (u, v), in units of a 100-wide square; k is pixels per unit."""
    def fill(colour, d, alpha=1.0):
        nonlocal px
        px = over(px, colour, alpha * cov(d * k))

    # The phone: a soft ink shadow, the Tangerine case, the dark body and the lit screen.
    fill(INK, rrect(u, v, 50, 43, 22, 33, 8) - 1.5, 0.25)
    fill(TANGERINE, rrect(u, v, 50, 40, 22, 33, 8))
    fill(PHONE, rrect(u, v, 50, 40, 19, 30, 6))
    fill(MINT, rrect(u, v, 50, 41, 15.5, 24.5, 3))
    fill((0x4A, 0x50, 0x78), circle(u, v, 50, 13.3, 1.3))  # the camera
    # The charging bolt on the screen, white as in the game.
    bolt = min(tri_sdf(u, v, (54, 24), (41, 44), (51, 44)), tri_sdf(u, v, (49, 38), (59, 38), (46, 58)))
    fill(WHITE, bolt - 0.6)
    # The plug below the phone: a white cable, the Mint plug and its silver pins.
    fill(WHITE, seg(u, v, 50, 99, 50, 88, 2.2))
    fill(INK, rrect(u, v, 50, 85.5, 9, 7, 3.5) - 0.8, 0.2)
    fill(MINT, rrect(u, v, 50, 84, 9, 7, 3.5))
    fill(WHITE, rrect(u, v, 47, 80, 3, 1.2, 1.2), 0.45)  # shine
    fill(SILVER, rrect(u, v, 46.5, 75.3, 1.3, 2.6, 0.6))
    fill(SILVER, rrect(u, v, 53.5, 75.3, 1.3, 2.6, 0.6))
    return px


def icon(name, size, maskable):
    k = size / 100

    def shade(x, y):
        u, v = x / k, y / k
        ground = mix(SKY, SKY_DEEP, max(0.0, min(1.0, (v - 30) / 70)))
        if maskable:
            # Full bleed: the platform cuts its own shape; the emblem shrinks into the safe zone.
            px = (*(c / 255 for c in ground), 1.0)
            s = 0.72
            return emblem(px, 50 + (u - 50) / s, 50 + (v - 50) / s, k * s)
        px = over((0, 0, 0, 0), ground, cov(rrect(u, v, 50, 50, 50, 50, 22) * k))
        return emblem(px, u, v, k) if px[3] > 0 else px

    rows = [[shade(x + 0.5, y + 0.5) for x in range(size)] for y in range(size)]
    write_png(OUT / name, size, rows)


if __name__ == "__main__":
    icon("icon-192.png", 192, False)
    icon("icon-512.png", 512, False)
    icon("icon-maskable-512.png", 512, True)
    icon("apple-touch-icon-180.png", 180, True)  # iOS rounds the corners itself
