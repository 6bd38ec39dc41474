#!/usr/bin/env python3
"""Lays PNG screenshots out on a grid, in the order given, on the palette's sky colour.
   contact_sheet.py OUT.png IN.png...   (8-bit RGB or RGBA, as the game writes them)"""
import sys

from png_rgb import read_png, write_png

COLUMNS, GAP, BACK = 4, 24, (0x3C, 0x8F, 0xE0)


def main():
    out, shots = sys.argv[1], [read_png(p) for p in sys.argv[2:]]
    if not shots:
        raise SystemExit("contact_sheet: no screenshots")
    cw, ch = max(s[0] for s in shots), max(s[1] for s in shots)
    cols = min(COLUMNS, len(shots))
    grid_rows = (len(shots) + cols - 1) // cols
    W, H = GAP + cols * (cw + GAP), GAP + grid_rows * (ch + GAP)
    sheet = [bytearray(bytes(BACK) * W) for _ in range(H)]
    for k, (w, h, rows) in enumerate(shots):
        x0, y0 = GAP + (k % cols) * (cw + GAP), GAP + (k // cols) * (ch + GAP)
        for y, r in enumerate(rows):
            sheet[y0 + y][x0 * 3:(x0 + w) * 3] = r
    write_png(out, W, H, [bytes(r) for r in sheet])
    print(f"{out}: {len(shots)} levels, {W} x {H}")


if __name__ == "__main__":
    main()
