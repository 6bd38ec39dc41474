#!/usr/bin/env python3
"""Lays PNG screenshots out on a grid, in the order given, on the palette's sky colour.
   contact_sheet.py OUT.png IN.png...   (8-bit RGB or RGBA, as the game writes them)"""
import struct
import sys
import zlib

COLUMNS, GAP, BACK = 4, 24, (0x3C, 0x8F, 0xE0)


def read_png(path):
    data = open(path, "rb").read()
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6) or body[12]:
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA without interlacing")
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[i:i + 3]) for i in range(0, stride, bpp))
        rows[-1] = b"".join(rows[-1])
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    chunk = lambda k, d: struct.pack(">I", len(d)) + k + d + struct.pack(">I", zlib.crc32(k + d) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    open(path, "wb").write(png + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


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
