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


def pad():
    ring = torus(0.42, 0.08, 32, 10)
    ring.write("pad_ring", "a flat ring marking a stage pad, 1 across")


def tray():
    m = rounded_box(8.4, 0.6, 13.4, 0.28, 10)
    # The floor (7.4 x 12) lies just above the tray's top and hides its middle: leaving that out
    # spares software GL the depth tests of a second board's worth of hidden pixels every frame.
    top = max(p[1] for p in m.v)
    hidden = lambda i: abs(m.v[i][1] - top) < 1e-6 and abs(m.v[i][0]) <= 3.4 and abs(m.v[i][2]) <= 5.4
    m.f = [f for f in m.f if not all(hidden(i) for i in f)]
    m.write("tray", "the board's tray: 8.4 x 0.6 x 13.4 under the floor and walls, open where the floor hides it")


def pin():
    lathe(rounded_profile(0.5, 1.0, 0.2), 24).write("drum", "a rounded drum 1 across and 1 high (poles, pins)")


if __name__ == "__main__":
    phone()
    charger()
    key()
    coin()
    cushion()
    melon()
    pad()
    pin()
    tray()
