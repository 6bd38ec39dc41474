#!/usr/bin/env python3
"""Draws the interface's sprites and the board's tiles into assets/textures/ (plain Python).

Shapes are signed distance functions, antialiased over one pixel. Sprites that the interface
tints (panel, button, slot, tile, ring, rays and most icons) are drawn white, so an Image's colour picks their
colour; the coin keeps its own gold. Building and testing never run this: the PNGs are
committed. Run again after changing a shape:  scripts/make_ui_textures.py
"""
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "assets" / "textures"

INK = (0x26, 0x30, 0x5C)
SUN = (0xFF, 0xC5, 0x31)
SUN_DARK = (0xE8, 0x9A, 0x12)
CREAM = (0xFF, 0xF3, 0xDC)


def write_png(path, w, h, px):
    """px: rows of (r, g, b, a) floats 0..1, top row first."""
    raw = bytearray()
    for row in px:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    print(f"{path.relative_to(ROOT.parent)}: {w} x {h}")


def cov(d):
    """Coverage of a pixel whose centre is d pixels outside a shape's edge."""
    return max(0.0, min(1.0, 0.5 - d))


def rrect(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - (hw - r), abs(y - cy) - (hh - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def seg(x, y, ax, ay, bx, by, r):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0, min(1, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - r


def over(dst, src, a):
    """src colour (rgb 0..255) with alpha a over dst (r, g, b, a floats)."""
    r, g, b, da = dst
    sa = a
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return (0, 0, 0, 0)
    mix = lambda s, d: (s / 255 * sa + d * da * (1 - sa)) / oa
    return (mix(src[0], r), mix(src[1], g), mix(src[2], b), oa)


def image(w, h, shade):
    """shade(x, y) -> (r, g, b, a) at a pixel centre (y down)."""
    return [[shade(x + 0.5, y + 0.5) for x in range(w)] for y in range(h)]


def panel():
    # A white rounded card with a soft ink shadow below it: nine-slice border 56 on every side.
    S = 160

    def shade(x, y):
        px = (0, 0, 0, 0)
        d = rrect(x, y, S / 2, S / 2 + 6, S / 2 - 14, S / 2 - 16, 48)
        shadow = 0.28 * max(0.0, min(1.0, (1 - (d + 12) / 20)))
        px = over(px, INK, shadow)
        return over(px, (255, 255, 255), cov(rrect(x, y, S / 2, S / 2 - 2, S / 2 - 16, S / 2 - 18, 44)))

    write_png(ROOT / "ui" / "panel.png", S, S, image(S, S, shade))


def button():
    # A pill with a darker lip below (the tint colours both): nine-slice border 60 on every side.
    S = 160

    def shade(x, y):
        px = over((0, 0, 0, 0), INK, 0.22 * cov(rrect(x, y, S / 2, S / 2 + 10, S / 2 - 10, S / 2 - 20, 50) / 6 + 0.5))
        px = over(px, (178, 178, 190), cov(rrect(x, y, S / 2, S / 2 + 6, S / 2 - 12, S / 2 - 22, 48)))
        px = over(px, (255, 255, 255), cov(rrect(x, y, S / 2, S / 2 - 4, S / 2 - 12, S / 2 - 26, 48)))
        # A soft shine along the top.
        shine = cov(rrect(x, y, S / 2, 40, S / 2 - 34, 8, 8)) * 0.35
        return over(px, (255, 255, 255), shine) if px[3] > 0.5 else px

    write_png(ROOT / "ui" / "button.png", S, S, image(S, S, shade))


def slot():
    # A rounded well for HUD slots (keys, progress): white at 100 %, the tint sets it.
    S = 96
    write_png(ROOT / "ui" / "slot.png", S, S,
              image(S, S, lambda x, y: (1, 1, 1, cov(rrect(x, y, S / 2, S / 2, S / 2 - 4, S / 2 - 4, 26)))))


def icon(name, shape, colour=(255, 255, 255)):
    S = 128
    write_png(ROOT / "ui" / f"{name}.png", S, S, image(S, S, lambda x, y: over((0, 0, 0, 0), colour, shape(x, y))))


def coin_icon():
    S = 128

    def shade(x, y):
        px = over((0, 0, 0, 0), SUN_DARK, cov(circle(x, y, 64, 68, 56)))
        px = over(px, SUN, cov(circle(x, y, 64, 62, 56)))
        px = over(px, SUN_DARK, cov(abs(circle(x, y, 64, 62, 40)) - 4))
        star = star_sdf(x, y, 64, 62, 24, 11)
        px = over(px, (255, 233, 150), cov(star))
        px = over(px, (255, 255, 255), 0.5 * cov(circle(x, y, 44, 40, 8)))
        return px

    write_png(ROOT / "ui" / "coin.png", S, S, image(S, S, shade))


def star_sdf(x, y, cx, cy, outer, inner):
    # Distance to a five-pointed star, by its polygon's edges (negative inside).
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = min(seg(x, y, *pts[i], *pts[(i + 1) % 10], 0) for i in range(10))
    inside = False
    for i in range(10):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % 10]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            inside = not inside
    return -d if inside else d


def key_shape(x, y):
    d = abs(circle(x, y, 42, 64, 22)) - 9
    d = min(d, seg(x, y, 62, 64, 112, 64, 9))
    d = min(d, seg(x, y, 100, 64, 100, 86, 8), seg(x, y, 84, 64, 84, 80, 8))
    return cov(d)


def gear_shape(x, y):
    a = math.atan2(y - 64, x - 64)
    r = math.hypot(x - 64, y - 64)
    teeth = 44 + 10 * max(-0.2, min(1.0, 2.2 * math.cos(8 * a)))
    d = max(r - teeth, 16 - r)
    return cov(d)


def shop_shape(x, y):
    body = rrect(x, y, 64, 78, 42, 34, 10)
    handle = abs(circle(x, y, 64, 42, 22)) - 6
    handle = max(handle, y - 44)
    return cov(min(body, handle))


def video_shape(x, y):
    body = rrect(x, y, 54, 64, 40, 30, 10)
    lens = max(seg(x, y, 100, 64, 118, 64, 0) - 18, -(x - 96))
    tri = max(abs(y - 64) * 0.9 + (x - 62) * 0.8 - 10, 40 - x)  # play mark cut out of the body
    return cov(max(min(body, lens), -tri))


def retry_shape(x, y):
    r = math.hypot(x - 64, y - 66)
    a = math.degrees(math.atan2(y - 66, x - 64))
    ring = abs(r - 36) - 10
    gap = 1.0 if -100 < a < -40 else 0.0
    arrow = tri_sdf(x, y, (84, 6), (116, 36), (74, 46))
    return max(cov(ring) * (1 - gap), cov(arrow))


def tri_sdf(x, y, a, b, c):
    d = min(seg(x, y, *a, *b, 0), seg(x, y, *b, *c, 0), seg(x, y, *c, *a, 0))
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return -d if inside else d


def tile():
    # A chunky toy tile for shop slots: a rounded face on a darker lip (the tint colours both),
    # with a soft shadow below; nine-slice border 40 on every side.
    S = 112

    def shade(x, y):
        px = over((0, 0, 0, 0), INK, 0.18 * max(0.0, min(1.0, 1 - (rrect(x, y, S / 2, S / 2 + 6, S / 2 - 8, S / 2 - 10, 30) + 4) / 8)))
        px = over(px, (214, 214, 226), cov(rrect(x, y, S / 2, S / 2 + 2, S / 2 - 8, S / 2 - 10, 30)))
        return over(px, (255, 255, 255), cov(rrect(x, y, S / 2, S / 2 - 3, S / 2 - 8, S / 2 - 11, 30)))

    write_png(ROOT / "ui" / "tile.png", S, S, image(S, S, shade))


def ring():
    # A rounded outline that frames the chosen shop slot; nine-slice border 40 on every side.
    S = 112
    write_png(ROOT / "ui" / "ring.png", S, S,
              image(S, S, lambda x, y: (1, 1, 1, cov(abs(rrect(x, y, S / 2, S / 2, S / 2 - 8, S / 2 - 8, 34)) - 5))))


def rays():
    # Soft sun rays fading out from the centre, behind a shop's preview (tinted by the Image).
    S = 256

    def shade(x, y):
        dx, dy = x - S / 2, y - S / 2
        r = math.hypot(dx, dy) / (S / 2)
        beam = 0.5 + 0.5 * math.cos(12 * math.atan2(dy, dx))
        fade = max(0.0, 1 - r) ** 1.5
        return (1, 1, 1, max(0.0, min(1.0, (0.35 + 0.65 * beam) * fade)))

    write_png(ROOT / "ui" / "rays.png", S, S, image(S, S, shade))


def lock_shape(x, y):
    shackle = max(abs(circle(x, y, 64, 50, 23)) - 8, y - 50)
    legs = min(seg(x, y, 41, 50, 41, 70, 8), seg(x, y, 87, 50, 87, 70, 8))
    body = rrect(x, y, 64, 86, 40, 30, 12)
    hole = min(circle(x, y, 64, 80, 8), seg(x, y, 64, 80, 64, 96, 4))
    return cov(min(min(shackle, legs), max(body, -hole)))


def close_shape(x, y):
    return cov(min(seg(x, y, 38, 38, 90, 90, 11), seg(x, y, 90, 38, 38, 90, 11)))


def check_shape(x, y):
    return cov(min(seg(x, y, 30, 68, 54, 92, 12), seg(x, y, 54, 92, 100, 40, 12)))


def board_tiles():
    # Cream tiles with soft grooves; repeats across the board's floor.
    S = 128

    def shade(x, y):
        d = rrect(x % 64, y % 64, 32, 32, 30, 30, 10)
        groove = max(0.0, min(1.0, (d + 3) / 3))
        k = 1 - 0.05 * groove
        return (CREAM[0] / 255 * k, CREAM[1] / 255 * k, CREAM[2] / 255 * k * 0.98, 1)

    write_png(ROOT / "board_tiles.png", S, S, image(S, S, shade))


def vignette():
    # A soft top-lit backdrop gradient for full-screen panels and the menu (tinted by the Image).
    W, H = 8, 256

    def shade(x, y):
        t = y / H
        k = 1 - 0.25 * t
        return (k, k, k, 1)

    write_png(ROOT / "ui" / "backdrop.png", W, H, image(W, H, shade))


def path_line():
    # The aim path's cross-section (across the texture's height): a white core that the line's
    # colour tints, inside an Ink outline that keeps it readable on the cream floor.
    W, H = 4, 32

    def shade(x, y):
        d = abs(y - H / 2)
        outline = cov(d - 15)
        core = cov(d - 10)
        return over(over((0, 0, 0, 0), INK, outline), (255, 255, 255), core)

    write_png(ROOT / "path_line.png", W, H, image(W, H, shade))


if __name__ == "__main__":
    panel()
    button()
    slot()
    coin_icon()
    icon("key", key_shape)
    icon("settings", gear_shape)
    icon("shop", shop_shape)
    icon("video", video_shape)
    icon("retry", retry_shape)
    icon("lock", lock_shape)
    icon("close", close_shape)
    icon("check", check_shape)
    tile()
    ring()
    rays()
    board_tiles()
    vignette()
    path_line()
