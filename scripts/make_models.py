#!/usr/bin/env python3
"""Builds the game's models as OBJ files in assets/meshes/ (plain Python, no dependencies).

Every model is made in the engine's frame (left-handed: +x right, +y up, +z forward) at its real
size around its origin; the writer flips x, as the OBJ loader flips it back. Smooth normals and
planar uvs are written with each vertex. Building and testing never run this: the OBJ files are
committed. Run it again after changing a shape:  scripts/make_models.py
"""
import math
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "assets" / "meshes"


class Mesh:
    def __init__(self):
        self.v, self.n, self.t, self.f = [], [], [], []

    def vert(self, p, n, uv=(0.0, 0.0)):
        self.v.append(p)
        l = math.sqrt(sum(c * c for c in n)) or 1.0
        self.n.append(tuple(c / l for c in n))
        self.t.append(uv)
        return len(self.v) - 1

    def tri(self, a, b, c):
        self.f.append((a, b, c))

    def quad(self, a, b, c, d):
        self.tri(a, b, c)
        self.tri(a, c, d)

    def add(self, other, offset=(0, 0, 0)):
        base = len(self.v)
        for p, n, t in zip(other.v, other.n, other.t):
            self.v.append(tuple(p[i] + offset[i] for i in range(3)))
            self.n.append(n)
            self.t.append(t)
        self.f.extend(tuple(i + base for i in f) for f in other.f)
        return self

    def transformed(self, fn_p, fn_n):
        m = Mesh()
        m.v = [fn_p(p) for p in self.v]
        m.n = [fn_n(n) for n in self.n]
        m.t = list(self.t)
        m.f = list(self.f)
        return m

    def write(self, name, comment):
        lines = [f"# {comment}", "# made by scripts/make_models.py"]
        lines += [f"v {-p[0]:.5f} {p[1]:.5f} {p[2]:.5f}" for p in self.v]
        lines += [f"vn {-n[0]:.4f} {n[1]:.4f} {n[2]:.4f}" for n in self.n]
        lines += [f"vt {t[0]:.4f} {t[1]:.4f}" for t in self.t]
        lines += [f"f {a+1}/{a+1}/{a+1} {b+1}/{b+1}/{b+1} {c+1}/{c+1}/{c+1}" for a, b, c in self.f]
        OUT.mkdir(parents=True, exist_ok=True)
        (OUT / f"{name}.obj").write_text("\n".join(lines) + "\n")
        print(f"{name}.obj: {len(self.v)} vertices, {len(self.f)} triangles")


def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    f = lambda p: (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)
    return f, f


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    f = lambda p: (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)
    return f, f


def outline(hw, hh, radius, per_corner=8):
    """A rounded rectangle's outline (counter-clockwise seen from +z): points and outward normals."""
    pts = []
    corners = [(hw - radius, hh - radius, 0), (-(hw - radius), hh - radius, 90),
               (-(hw - radius), -(hh - radius), 180), (hw - radius, -(hh - radius), 270)]
    for cx, cy, start in corners:
        for i in range(per_corner + 1):
            a = math.radians(start + 90 * i / per_corner)
            n = (math.cos(a), math.sin(a))
            pts.append(((cx + radius * n[0], cy + radius * n[1]), n))
    return pts


def slab(w, h, d, radius, bevel, per_corner=8, bevel_steps=4, uv_face=-1):
    """A rounded rectangle of w x h (in x, y) and d thick (in z), its corners of `radius` seen from
    the front, its edges bevelled by `bevel`. uvs map the front face (-z) 0..1."""
    m = Mesh()
    hw, hh = w / 2, h / 2
    ring = outline(hw - bevel, hh - bevel, max(radius - bevel, 1e-4), per_corner)
    uv = lambda x, y: ((x + hw) / w if uv_face < 0 else (hw - x) / w, (y + hh) / h)
    rows = []
    # From the back face (+z) round the bevel to the front face (-z).
    steps = [(math.pi / 2) * i / bevel_steps for i in range(bevel_steps + 1)]
    profile = [(math.sin(a), d / 2 - bevel + bevel * math.cos(a), math.cos(a)) for a in steps]
    profile += [(math.sin(a), -(d / 2 - bevel) + bevel * math.cos(a), math.cos(a)) for a in
                [math.pi / 2 + s for s in steps]]
    for out, z, nz in profile:
        row = []
        for (x, y), (nx, ny) in ring:
            px, py = x + nx * bevel * out, y + ny * bevel * out
            row.append(m.vert((px, py, z), (nx * out, ny * out, nz), uv(px, py)))
        rows.append(row)
    for r0, r1 in zip(rows, rows[1:]):
        for i in range(len(ring)):
            j = (i + 1) % len(ring)
            m.quad(r0[i], r0[j], r1[j], r1[i])
    for z, nz, row in ((d / 2, 1, rows[0]), (-d / 2, -1, rows[-1])):
        c = m.vert((0, 0, z), (0, 0, nz), uv(0, 0))
        cap = [m.vert(m.v[k], (0, 0, nz), m.t[k]) for k in row]
        for i in range(len(cap)):
            m.tri(c, cap[i], cap[(i + 1) % len(cap)])
    return m


def panel(w, h, radius, z, facing=-1, per_corner=8):
    """A flat rounded rectangle facing -z (facing=-1) or +z, uvs 0..1 across it."""
    m = Mesh()
    uv = lambda x, y: ((x + w / 2) / w, (y + h / 2) / h)
    c = m.vert((0, 0, z), (0, 0, facing), uv(0, 0))
    ring = [m.vert((x, y, z), (0, 0, facing), uv(x, y)) for (x, y), _ in outline(w / 2, h / 2, radius, per_corner)]
    for i in range(len(ring)):
        m.tri(c, ring[i], ring[(i + 1) % len(ring)])
    return m


def rounded_box(sx, sy, sz, r, n=6):
    """A box with every edge and corner rounded by r: each face's grid pushed onto the rounded shell."""
    m = Mesh()
    half = (sx / 2, sy / 2, sz / 2)
    inner = tuple(max(h - r, 0) for h in half)
    faces = [(0, 1, 2, 1), (0, 1, 2, -1), (1, 2, 0, 1), (1, 2, 0, -1), (2, 0, 1, 1), (2, 0, 1, -1)]
    for axis, u_ax, v_ax, sign in faces:
        grid = []
        for j in range(n + 1):
            row = []
            for i in range(n + 1):
                p = [0.0, 0.0, 0.0]
                p[axis] = sign * half[axis]
                p[u_ax] = (i / n * 2 - 1) * half[u_ax]
                p[v_ax] = (j / n * 2 - 1) * half[v_ax]
                q = [max(-inner[k], min(inner[k], p[k])) for k in range(3)]
                d = [p[k] - q[k] for k in range(3)]
                l = math.sqrt(sum(c * c for c in d)) or 1.0
                nrm = [c / l for c in d]
                pos = tuple(q[k] + nrm[k] * r for k in range(3))
                row.append(m.vert(pos, nrm, (i / n, j / n)))
            grid.append(row)
        for j in range(n):
            for i in range(n):
                m.quad(grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i])
    return m


def lathe(profile, slices=24):
    """Turns a profile of (radius, y) points about the y axis; normals from the profile's slope."""
    m = Mesh()
    rows = []
    for k, (r, y) in enumerate(profile):
        a = profile[max(k - 1, 0)]
        b = profile[min(k + 1, len(profile) - 1)]
        dr, dy = b[0] - a[0], b[1] - a[1]
        nr, ny = dy, -dr  # outward for a profile running upwards on the outside
        row = []
        for s in range(slices + 1):
            t = 2 * math.pi * s / slices
            c, si = math.cos(t), math.sin(t)
            row.append(m.vert((r * c, y, r * si), (nr * c, ny, nr * si), (s / slices, k / (len(profile) - 1))))
        rows.append(row)
    for r0, r1 in zip(rows, rows[1:]):
        for s in range(slices):
            m.quad(r0[s], r1[s], r1[s + 1], r0[s + 1])
    return m


def torus(big, small, seg=24, sides=10):
    m = Mesh()
    rows = []
    for i in range(seg + 1):
        a = 2 * math.pi * i / seg
        row = []
        for j in range(sides + 1):
            b = 2 * math.pi * j / sides
            n = (math.cos(a) * math.cos(b), math.sin(b), math.sin(a) * math.cos(b))
            p = ((big + small * math.cos(b)) * math.cos(a), small * math.sin(b), (big + small * math.cos(b)) * math.sin(a))
            row.append(m.vert(p, n, (i / seg, j / sides)))
        rows.append(row)
    for r0, r1 in zip(rows, rows[1:]):
        for j in range(sides):
            m.quad(r0[j], r1[j], r1[j + 1], r0[j + 1])
    return m


def rounded_profile(radius, height, bevel, steps=4):
    """A cylinder's profile from bottom centre to top centre with bevelled rims."""
    pts = [(0.0, -height / 2)]
    for i in range(steps + 1):
        a = -math.pi / 2 + (math.pi / 2) * i / steps
        pts.append((radius - bevel + bevel * math.cos(a), -height / 2 + bevel + bevel * math.sin(a)))
    for i in range(steps + 1):
        a = (math.pi / 2) * i / steps
        pts.append((radius - bevel + bevel * math.cos(a), height / 2 - bevel + bevel * math.sin(a)))
    pts.append((0.0, height / 2))
    return pts


def hemisphere(radius, stacks=8):
    """The outside of a half sphere bulging towards -x, its cut face at x = 0 (not closed)."""
    prof = [(radius * math.sin(math.pi / 2 * k / stacks), -radius * math.cos(math.pi / 2 * k / stacks))
            for k in range(stacks + 1)]
    bowl = lathe(prof, 24)
    # Lathe is about y; turn so that the bowl's axis is x.
    turn = lambda p: (p[1], -p[0], p[2])
    return bowl.transformed(turn, turn)


def phone():
    body = slab(0.6, 1.2, 0.1, 0.1, 0.03)
    body.write("phone_body", "the phone's body: a dark rounded slab, screen side towards -z")
    bump = rounded_box(0.2, 0.2, 0.03, 0.012, 3)
    lens = lathe(rounded_profile(0.045, 0.03, 0.01), 16).transformed(*rot_x(90))
    back = Mesh().add(bump, (0.15, 0.42, 0.055)).add(lens, (0.15, 0.42, 0.07))
    back.write("phone_camera", "the camera bump on the phone's back (+z)")
    panel(0.52, 1.06, 0.07, 0.0).write("phone_screen", "the phone's screen: a rounded panel facing -z, uvs 0..1")
    slab(0.66, 1.26, 0.1, 0.13, 0.045).write("phone_case", "a protective case around the phone, slightly larger")


def charger():
    plug = rounded_box(0.72, 0.42, 0.56, 0.14, 6)
    boot = lathe(rounded_profile(0.13, 0.26, 0.05), 20).transformed(*rot_x(90))
    plug.add(boot, (0, 0, 0.36))
    plug.write("charger_plug", "the charger plug's body with the cable's strain relief towards +z")
    tip = rounded_box(0.34, 0.12, 0.3, 0.05, 4)
    tip.write("charger_tip", "the plug's connector, pointing towards -z")


def key():
    k = Mesh()
    k.add(torus(0.14, 0.05, 24, 10), (0, 0, 0.18))
    k.add(rounded_box(0.09, 0.09, 0.44, 0.035, 3), (0, 0, -0.1))
    k.add(rounded_box(0.14, 0.08, 0.07, 0.03, 3), (0.08, 0, -0.26))
    k.add(rounded_box(0.1, 0.08, 0.06, 0.03, 3), (0.06, 0, -0.15))
    k.write("key", "a chunky key lying flat: round bow at +z, teeth at -z")


def coin():
    disc = lathe(rounded_profile(0.5, 0.14, 0.05), 32)
    rim = torus(0.43, 0.04, 32, 8)
    disc.add(rim, (0, 0.06, 0)).add(rim, (0, -0.06, 0))
    disc.write("coin", "a coin lying flat, 1 across, with a raised rim on both faces")


def cushion():
    rounded_box(1, 1, 1, 0.22, 6).write("cushion", "a soft block, 1 x 1 x 1 with generously rounded edges")


def melon():
    # Each half is a unit cell: cut face at x = +0.5, bulging to x = -0.5 (the template scales it).
    bowl = hemisphere(0.5)
    squash = lambda p: (p[0] * 2 + 0.5, p[1], p[2])
    stretch_n = lambda n: (n[0] * 0.5, n[1], n[2])
    left = bowl.transformed(squash, stretch_n)
    left.write("melon_left", "the left half of a watermelon's rind: cut face at x = +0.5, bulging to -0.5")
    mirror = lambda p: (-p[0], p[1], p[2])
    left.transformed(mirror, mirror).write("melon_right", "the right half, mirrored: cut face at x = -0.5")
    face = Mesh()
    c = face.vert((0, 0, 0), (1, 0, 0), (0.5, 0.5))
    ring = []
    for s in range(25):
        t = 2 * math.pi * s / 24
        ring.append(face.vert((0, 0.45 * math.cos(t), 0.45 * math.sin(t)), (1, 0, 0), (0.5, 0.5)))
    for s in range(24):
        face.tri(c, ring[s], ring[s + 1])
    face.write("melon_flesh", "the red cut face of half a watermelon: a disc at x = 0 facing +x")


def melon_rind():
    """The rind's stripes: dark wavy bands around the melon (u runs around it, v along it)."""
    import struct
    import zlib
    w, h, bands = 128, 32, 8
    light, dark = (0x7C, 0xC8, 0x5A), (0x2F, 0x8A, 0x3C)
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            u = x / w * bands + 0.12 * math.sin(2 * math.pi * y / h * 2)
            f = u - math.floor(u)
            d = min(1.0, max(0.0, (abs(f - 0.5) - 0.18) * 12))  # soft edge of each band
            row += bytes(round(dark[i] + (light[i] - dark[i]) * d) for i in range(3))
        rows.append(bytes(row))
    chunk = lambda k, b: struct.pack(">I", len(b)) + k + b + struct.pack(">I", zlib.crc32(k + b) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    (OUT.parent / "textures" / "melon_rind.png").write_bytes(png)
    print("melon_rind.png: the watermelon's stripes")


def pad():
    ring = torus(0.42, 0.08, 32, 10)
    ring.write("pad_ring", "a flat ring marking a stage pad, 1 across")


def tray():
    rounded_box(8.4, 0.6, 13.4, 0.28, 10).write("tray", "the board's tray: 8.4 x 0.6 x 13.4 under the floor and walls")


def pin():
    lathe(rounded_profile(0.5, 1.0, 0.2), 24).write("drum", "a rounded drum 1 across and 1 high (poles, pins)")


def drum_z(radius, width, bevel, slices=16, steps=4):
    """A bevelled drum whose axis is z (a skateboard's wheels and axles)."""
    return lathe(rounded_profile(radius, width, bevel, steps), slices).transformed(*rot_x(90))


def rod(a, b, radius, slices=8):
    """A round rod from point a to point b with flat ends (cords, stalks)."""
    ax = [b[i] - a[i] for i in range(3)]
    length = math.sqrt(sum(c * c for c in ax))
    m = lathe([(0, 0), (radius, 0), (radius, length), (0, length)], slices)
    # Turn +y onto the rod's direction (Rodrigues about y x d).
    d = [c / length for c in ax]
    k = (d[2], 0.0, -d[0])
    s = math.sqrt(k[0] ** 2 + k[2] ** 2)
    c = d[1]

    def turn(p):
        if s < 1e-9:
            return p if c > 0 else (p[0], -p[1], -p[2])
        kx, kz = k[0] / s, k[2] / s
        # v cos + (k x v) sin + k (k.v)(1 - cos), k = (kx, 0, kz)
        kv = kx * p[0] + kz * p[2]
        cx = (-kz * p[1], kz * p[0] - kx * p[2], kx * p[1])
        return tuple(p[i] * c + cx[i] * s + (kx, 0, kz)[i] * kv * (1 - c) for i in range(3))

    return m.transformed(lambda p: tuple(turn(p)[i] + a[i] for i in range(3)), turn)


def moved(mesh, offset):
    return Mesh().add(mesh, offset)


def chair():
    # Seat top at 0.5, the back towards +z (up the board, so the camera sees the seat and back).
    frame = Mesh()
    frame.add(rounded_box(0.9, 0.08, 0.9, 0.035, 3), (0, 0.46, 0))
    for x in (-0.37, 0.37):
        for z in (-0.37, 0.37):
            frame.add(rounded_box(0.09, 0.44, 0.09, 0.03, 2), (x, 0.21, z))
        frame.add(rounded_box(0.09, 0.66, 0.09, 0.03, 2), (x, 0.83, 0.37))
    frame.add(rounded_box(0.86, 0.14, 0.08, 0.035, 3), (0, 1.1, 0.37))
    frame.add(rounded_box(0.74, 0.08, 0.05, 0.02, 2), (0, 0.8, 0.37))
    frame.write("chair_frame", "a wooden chair: seat top at y 0.5, back at +z, legs down to y 0")
    rounded_box(0.74, 0.1, 0.72, 0.045, 4).write("chair_cushion", "a cushion for the chair's seat, 0.74 x 0.1 x 0.72")


def apple():
    # Bottom at y 0, top dimple about 0.33: a little wider above the middle, as apples are.
    prof = [(0.0, 0.025), (0.05, 0.006), (0.11, 0.004), (0.16, 0.035), (0.195, 0.09), (0.21, 0.16),
            (0.205, 0.23), (0.18, 0.29), (0.13, 0.33), (0.07, 0.345), (0.03, 0.33), (0.0, 0.315)]
    lathe(prof, 20).write("apple_body", "an apple's body: bottom at y 0, the stalk's dimple at y 0.32")
    rod((0, 0.3, 0), (0.02, 0.4, 0.01), 0.014, 6).write("apple_stalk", "an apple's stalk, out of the dimple")
    leaf = Mesh()
    # A leaf from the stalk's foot, folded along its rib, tilted up; seen from above.
    n, length, width = 6, 0.15, 0.035
    for side in (1, -1):
        rib, edge = [], []
        for i in range(n + 1):
            t = i / n
            x = 0.02 + length * t
            y = 0.34 + 0.05 * t
            w = width * math.sin(math.pi * t) * side
            rib.append(leaf.vert((x, y, 0), (0, 1, 0), (t, 0.5)))
            edge.append(leaf.vert((x, y - 0.012 * abs(w) / width, w), (0, 1, -0.25 * side), (t, 0.5 + w)))
        for i in range(n):
            leaf.quad(rib[i], rib[i + 1], edge[i + 1], edge[i])
    leaf.write("apple_leaf", "an apple's leaf beside the stalk, folded along its rib")


def plate():
    # A plate 0.9 across lying on y 0, broken along a zigzag crack about x = 0 (the line runs
    # along z). Each half is a grid over its part of the disc: a foot ring, a well and a rim.
    R = 0.45

    def top(r):
        t = min(r / R, 1.0)
        return 0.035 + 0.055 * (0.5 - 0.5 * math.cos(math.pi * min(max((t - 0.5) / 0.35, 0), 1)))

    def bottom(r):
        t = min(r / R, 1.0)
        return 0.0 if t < 0.55 else 0.06 * ((t - 0.55) / 0.45) ** 1.5

    def crack(z):
        # A zigzag that meets the rim at x = 0.
        u = (z + R) / (2 * R)
        return 0.05 * math.sin(u * math.pi * 5) * math.sin(u * math.pi)

    def slope(f, r, e=1e-3):
        return (f(r + e) - f(max(r - e, 0))) / (2 * e)

    def half(sign):
        m = Mesh()
        rows, cols = 18, 10
        tops, bots = [], []
        for j in range(rows + 1):
            z = -R + 2 * R * j / rows
            z = max(min(z, R * 0.999), -R * 0.999)
            edge = math.sqrt(max(R * R - z * z, 0))
            c = crack(z)
            trow, brow = [], []
            for i in range(cols + 1):
                x = c + (sign * edge - c) * i / cols
                r = math.hypot(x, z)
                nx, nz = (x / r, z / r) if r > 1e-6 else (0, 0)
                st, sb = slope(top, r), slope(bottom, r)
                trow.append(m.vert((x, top(r), z), (-st * nx, 1, -st * nz), (x / (2 * R) + 0.5, z / (2 * R) + 0.5)))
                brow.append(m.vert((x, bottom(r), z), (sb * nx, -1, sb * nz), (x / (2 * R) + 0.5, z / (2 * R) + 0.5)))
            tops.append(trow)
            bots.append(brow)
        for j in range(rows):
            for i in range(cols):
                m.quad(tops[j][i], tops[j][i + 1], tops[j + 1][i + 1], tops[j + 1][i])
                m.quad(bots[j][i], bots[j + 1][i], bots[j + 1][i + 1], bots[j][i + 1])
        # The rim's outer edge and the crack's face join top and bottom.
        def wall(points_top, points_bot, normal_of):
            for k in range(len(points_top) - 1):
                a, b = points_top[k], points_top[k + 1]
                pa, pb = m.v[a], m.v[b]
                n = normal_of(pa, pb)
                ta, tb = m.vert(pa, n), m.vert(pb, n)
                ba, bb = m.vert(m.v[points_bot[k]], n), m.vert(m.v[points_bot[k + 1]], n)
                m.quad(ta, tb, bb, ba)
        rim_t = [row[cols] for row in tops]
        rim_b = [row[cols] for row in bots]
        wall(rim_t, rim_b, lambda a, b: ((a[0] + b[0]) / 2, 0, (a[2] + b[2]) / 2))
        crack_t = [row[0] for row in tops]
        crack_b = [row[0] for row in bots]
        wall(crack_t, crack_b, lambda a, b: (-sign * (b[2] - a[2]), 0, sign * (b[0] - a[0])))
        return m

    half(-1).write("plate_left", "the left half of a plate 0.9 across, broken along a zigzag near x = 0")
    half(1).write("plate_right", "the right half of the plate; the two halves fit along the crack")

    def band(sign):
        # A coloured line round the rim's top, on one half.
        m = Mesh()
        r0, r1, rows = 0.36, 0.395, 16
        inner, outer = [], []
        for j in range(rows + 1):
            a = math.pi / 2 + sign * math.pi * j / rows
            for r, ring in ((r0, inner), (r1, outer)):
                x, z = r * math.cos(a), r * math.sin(a)
                ring.append(m.vert((x, top(r) + 0.004, z), (-slope(top, r) * math.cos(a), 1, -slope(top, r) * math.sin(a))))
        for j in range(rows):
            m.quad(inner[j], inner[j + 1], outer[j + 1], outer[j])
        return m

    band(1).write("plate_band_left", "the blue line on the left half's rim")
    band(-1).write("plate_band_right", "the blue line on the right half's rim")


def skateboard():
    # A deck 1.5 long along x and 0.42 wide, its top about 0.19 above the floor, the ends kicked up.
    L, W, T = 1.5, 0.42, 0.04
    flat = L / 2 - 0.3

    def lift(x):
        over = max(abs(x) - flat, 0) / (L / 2 - flat)
        return 0.1 * over * over

    def dlift(x):
        over = max(abs(x) - flat, 0) / (L / 2 - flat)
        return 0.2 * over / (L / 2 - flat) * (1 if x > 0 else -1)

    def halfwidth(x):
        cap = L / 2 - W / 2
        if abs(x) <= cap:
            return W / 2
        return math.sqrt(max((W / 2) ** 2 - (abs(x) - cap) ** 2, 0))

    deck = Mesh()
    cols, across, base = 30, 4, 0.15
    surfaces = []
    for face, dy in ((1, T), (-1, 0)):
        grid = []
        for i in range(cols + 1):
            x = -L / 2 + L * i / cols
            hw = max(halfwidth(x), 0.002)
            row = []
            for k in range(across + 1):
                z = -hw + 2 * hw * k / across
                s = dlift(x)
                row.append(deck.vert((x, base + lift(x) + dy, z), (-s * face, face, 0), (i / cols, k / across)))
            grid.append(row)
        for i in range(cols):
            for k in range(across):
                if face > 0:
                    deck.quad(grid[i][k], grid[i + 1][k], grid[i + 1][k + 1], grid[i][k + 1])
                else:
                    deck.quad(grid[i][k], grid[i][k + 1], grid[i + 1][k + 1], grid[i + 1][k])
        surfaces.append(grid)
    top_g, bot_g = surfaces
    # The deck's edge all round: both long sides (the rounded ends are where they meet).
    for k, side in ((across, 1), (0, -1)):
        for i in range(cols):
            a, b = top_g[i][k], top_g[i + 1][k]
            c, d = bot_g[i + 1][k], bot_g[i][k]
            pa, pb, pc, pd = deck.v[a], deck.v[b], deck.v[c], deck.v[d]
            nz = side
            x0 = pa[0]
            n0 = (x0 / (L / 2) * 0.6 if abs(x0) > L / 2 - W / 2 else 0, 0, nz)
            x1 = pb[0]
            n1 = (x1 / (L / 2) * 0.6 if abs(x1) > L / 2 - W / 2 else 0, 0, nz)
            deck.quad(deck.vert(pa, n0), deck.vert(pb, n1), deck.vert(pc, n1), deck.vert(pd, n0))
    for i in (0, cols):
        n = (-1 if i == 0 else 1, 0, 0)
        deck.quad(deck.vert(deck.v[top_g[i][0]], n), deck.vert(deck.v[top_g[i][across]], n),
                  deck.vert(deck.v[bot_g[i][across]], n), deck.vert(deck.v[bot_g[i][0]], n))
    deck.write("skateboard_deck", "a skateboard's deck, 1.5 long along x, kicked up at both ends")

    trucks = Mesh()
    wheels = Mesh()
    for x in (-0.5, 0.5):
        trucks.add(rounded_box(0.16, 0.03, 0.14, 0.012, 2), (x, base - 0.015, 0))
        trucks.add(rounded_box(0.08, 0.06, 0.1, 0.02, 2), (x, base - 0.06, 0))
        trucks.add(drum_z(0.018, 0.5, 0.006, 8), (x, 0.08, 0))
        # The wheels stand out past the deck's sides, so they show from above.
        for z in (-0.26, 0.26):
            wheels.add(drum_z(0.08, 0.09, 0.028, 12, 2), (x, 0.08, z))
        for bx in (x - 0.05, x + 0.05):
            for bz in (-0.045, 0.045):
                trucks.add(lathe([(0, 0), (0.016, 0), (0.016, 0.006), (0.01, 0.011), (0, 0.012)], 6), (bx, base + T + lift(bx) - 0.004, bz))
    trucks.write("skateboard_trucks", "the skateboard's two trucks and axles under the deck")
    wheels.write("skateboard_wheels", "the skateboard's four wheels, on the floor at y 0")


def bottle():
    # 1.2 high from y 0, 0.5 across: body, shoulder, neck, lip; the cap and the label apart.
    prof = [(0.0, 0.0), (0.2, 0.0), (0.24, 0.015), (0.25, 0.05), (0.25, 0.6), (0.245, 0.66), (0.22, 0.73),
            (0.17, 0.8), (0.12, 0.86), (0.095, 0.92), (0.09, 1.0), (0.09, 1.06), (0.105, 1.075),
            (0.105, 1.1), (0.0, 1.1)]
    lathe(prof, 24).write("bottle_glass", "a glass bottle 1.2 high and 0.5 across, standing on y 0")
    cap = lathe(rounded_profile(0.11, 0.11, 0.03, 3), 16)
    moved(cap, (0, 1.135, 0)).write("bottle_cap", "the bottle's cap, on top of the neck")
    lathe([(0.254, 0.22), (0.256, 0.24), (0.256, 0.5), (0.254, 0.52)], 24).write(
        "bottle_label", "the bottle's label: a band round its body")
    # A glint down the glass on the side towards the camera and the sun (front left).
    shine = Mesh()
    centre = math.atan2(-0.95, -0.3)
    rows = [(0.2535, 0.08), (0.2535, 0.2), (0.2535, 0.54), (0.2535, 0.6), (0.249, 0.66), (0.226, 0.72)]
    cols = []
    for da in (-0.13, 0.13):
        a = centre + da
        cols.append([shine.vert((r * math.cos(a), y, r * math.sin(a)), (math.cos(a), 0.1, math.sin(a))) for r, y in rows])
    for k in range(len(rows) - 1):
        shine.quad(cols[0][k], cols[0][k + 1], cols[1][k + 1], cols[1][k])
    shine.write("bottle_shine", "a glint down the bottle's glass, on its front left")


def lamp():
    # A hanging lamp about its middle: a dome shade from y 0.22 down to its rim at -0.2 (0.84
    # across), the bulb under it and the cord up to the ceiling.
    # Lathe normals face outwards for a profile that climbs the outside: the shade's outside runs
    # from the rim up to the top, its inside from the top down to the rim.
    outer = [(0.4, -0.205), (0.42, -0.2), (0.4, -0.12), (0.34, 0.0), (0.25, 0.11), (0.14, 0.2), (0.08, 0.22),
             (0.0, 0.22)]
    lathe(outer, 24).write("lamp_shade", "a lamp's dome shade, its rim at y -0.2")
    inner = [(0.0, 0.19), (0.13, 0.17), (0.23, 0.09), (0.32, -0.01), (0.38, -0.12), (0.39, -0.2)]
    lathe(inner, 24).write("lamp_shade_inside", "the inside of the lamp's shade, lit warm")
    bulb = lathe([(0.0, -0.28), (0.06, -0.265), (0.1, -0.22), (0.11, -0.16), (0.09, -0.1), (0.06, -0.05),
                  (0.05, 0.0), (0.0, 0.0)], 16)
    bulb.write("lamp_bulb", "the lamp's bulb hanging out of the shade")
    cord = lathe(rounded_profile(0.06, 0.08, 0.02), 12)
    cord = moved(cord, (0, 0.25, 0)).add(rod((0, 0.28, 0), (0, 1.8, 0), 0.02, 8))
    cord.write("lamp_cord", "the lamp's socket and its cord, 1.5 up to the top of the wall")


if __name__ == "__main__":
    phone()
    charger()
    key()
    coin()
    cushion()
    melon()
    melon_rind()
    pad()
    pin()
    tray()
    chair()
    apple()
    plate()
    skateboard()
    bottle()
    lamp()
