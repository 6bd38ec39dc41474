#!/usr/bin/env python3
"""Draws the overloaded phone's pictures into assets/textures/: its screen (a battery filled past
the brim), the screen once it overloads (the battery red-hot under a warning sign) and the warning
badge that floats over it."""
import struct, sys, zlib
from pathlib import Path

WHITE, CORAL = (255, 255, 255), (255, 93, 115)
SCREEN = (27, 38, 59)


def png(path, w, h, pixels, alpha):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    colour = 6 if alpha else 2
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(data)


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and x0 <= x <= x1 and y0 <= y <= y1
    return inside


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    def inside(x, y):
        s = [side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)]
        return all(v >= 0 for v in s) or all(v <= 0 for v in s)
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                hit = not hit
        return hit
    return inside


def draw(w, h, background, layers, alpha=False):
    """Layers of (shape, colour), later on top; each pixel averaged over 4x4 samples."""
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            acc, cover = [0.0, 0.0, 0.0], 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    rgb = None
                    for shape, colour in layers:
                        if shape(px, py):
                            rgb = colour
                    if rgb is None:
                        rgb = background
                    else:
                        cover += 1
                    if rgb is not None:
                        for i in range(3):
                            acc[i] += rgb[i]
            n = 16 if not alpha else max(cover, 1)
            rgb = [round(v / n) for v in acc]
            row += rgb + ([round(255 * cover / 16)] if alpha else [])
        rows.append(row)
    return rows


def warning(cx, top, size, fill, mark):
    """A rounded-looking warning triangle with an exclamation mark."""
    h = size * 0.87
    outer = triangle((cx, top), (cx + size / 2, top + h), (cx - size / 2, top + h))
    inset = size * 0.12
    inner = triangle((cx, top + inset * 1.7), (cx + size / 2 - inset * 1.5, top + h - inset * 0.8),
                     (cx - size / 2 + inset * 1.5, top + h - inset * 0.8))
    bar = rounded(cx - size * 0.055, top + h * 0.35, cx + size * 0.055, top + h * 0.7, size * 0.05)
    dot = rounded(cx - size * 0.06, top + h * 0.76, cx + size * 0.06, top + h * 0.88, size * 0.06)
    return [(outer, WHITE), (inner, fill), (bar, mark), (dot, mark)]


def battery(x0, y0, x1, y1, fill, level_top):
    """A tall battery outline in white, its cell filled from `level_top` down."""
    cap_w = (x1 - x0) * 0.4
    mid = (x0 + x1) / 2
    return [(rounded(mid - cap_w / 2, y0 - 14, mid + cap_w / 2, y0 + 4, 4), WHITE),
            (rounded(x0, y0, x1, y1, 12), WHITE),
            (rounded(x0 + 7, y0 + 7, x1 - 7, y1 - 7, 7), SCREEN),
            (rounded(x0 + 12, level_top, x1 - 12, y1 - 12, 4), fill)]


def bolt(cx, cy, s, colour):
    pts = [(0.15, -1), (-0.55, 0.12), (-0.05, 0.12), (-0.2, 1), (0.55, -0.15), (0.05, -0.15)]
    return [(polygon([(cx + x * s, cy + y * s) for x, y in pts]), colour)]


def full_screen():
    # Filled past the brim: the charge spills over the cap as drops.
    layers = battery(30, 70, 98, 226, CORAL, 82)
    layers += [(rounded(56, 42, 72, 60, 8), CORAL), (rounded(40, 36, 50, 46, 5), CORAL),
               (rounded(80, 30, 90, 40, 5), CORAL)]
    layers += bolt(64, 154, 42, WHITE)
    return draw(128, 256, SCREEN, layers)


def overload_screen():
    layers = warning(64, 14, 92, WHITE, CORAL)
    layers += battery(34, 114, 94, 238, CORAL, 126)
    layers += bolt(64, 182, 34, WHITE)
    return draw(128, 256, (120, 24, 44), layers)


def badge():
    return draw(128, 128, None, warning(64, 8, 116, CORAL, WHITE), alpha=True)


out = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/textures")
png(out / "screen_full.png", 128, 256, full_screen(), False)
png(out / "screen_overload.png", 128, 256, overload_screen(), False)
png(out / "warning_badge.png", 128, 128, badge(), True)
