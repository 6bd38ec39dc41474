#!/usr/bin/env python3
"""Shows a screenshot as players with the three common colour-vision deficiencies see it.

    scripts/colour_vision.py IN.png OUT.png

OUT is a 2 x 2 sheet at half size: the screenshot, then deuteranopia, protanopia and tritanopia
simulated with Machado, Oliveira and Fernandes (2009) at full severity, applied in linear RGB.
Plain Python (zlib), so it runs wherever the game builds.
"""
import sys

from png_rgb import read_png, write_png

MATRICES = {
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


def to_linear(c):
    c /= 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(v):
    v = min(1.0, max(0.0, v))
    v = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return round(v * 255)


LINEAR = [to_linear(c) for c in range(256)]
SRGB = [to_srgb(i / 4095) for i in range(4096)]


def half(rows):
    return [row[::2] for row in rows[::2]]


def simulate(rows, m):
    cache, out = {}, []
    for row in rows:
        line = []
        for px in row:
            got = cache.get(px)
            if got is None:
                r, g, b = LINEAR[px[0]], LINEAR[px[1]], LINEAR[px[2]]
                got = tuple(SRGB[int(min(1.0, max(0.0, k[0] * r + k[1] * g + k[2] * b)) * 4095 + 0.5)] for k in m)
                cache[px] = got
            line.append(got)
        out.append(line)
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    width, height, rows = read_png(sys.argv[1])
    small = half([[tuple(row[i:i + 3]) for i in range(0, len(row), 3)] for row in rows])
    views = [small] + [simulate(small, MATRICES[name]) for name in ("deuteranopia", "protanopia", "tritanopia")]
    top = [a + b for a, b in zip(views[0], views[1])]
    bottom = [a + b for a, b in zip(views[2], views[3])]
    sheet = [bytes(v for px in row for v in px) for row in top + bottom]
    write_png(sys.argv[2], len(top[0]), len(sheet), sheet)


if __name__ == "__main__":
    main()
