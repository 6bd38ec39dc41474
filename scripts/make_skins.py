#!/usr/bin/env python3
"""Draws the skin catalogue and writes the shop and settings screens.

Outputs (committed; the build does not run this):
  assets/textures/skins/   hot phone textures and every skin's shop picture
  assets/materials/skins/  wire materials of the hot and star charger skins
  assets/prefabs/skins/    star phone models and star charger plugs (primitives)
  assets/prefabs/          PhoneShop.json, ChargerShop.json, SettingsPopup.json, ShopButtons.json
Edit the tables below and run it again: python3 scripts/make_skins.py
"""
import json, math, struct, zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "assets"

# ---------------------------------------------------------------- catalogue

# Hot phone skins: (name, base colour, accent, pattern).
HOT_PHONES = [
    ("Sunset", (255, 140, 66), (255, 210, 63), "plain"),
    ("Ocean", (38, 132, 255), (120, 220, 255), "waves"),
    ("Mint", (61, 220, 132), (220, 255, 235), "dots"),
    ("Berry", (214, 40, 120), (255, 170, 210), "stripes"),
    ("Grape", (130, 70, 220), (210, 180, 255), "checks"),
    ("Lemon", (255, 221, 51), (255, 255, 255), "zigzag"),
    ("Tiger", (255, 150, 20), (40, 30, 20), "tiger"),
    ("Night", (30, 34, 60), (255, 230, 120), "stars"),
]
# Star phone skins: models put on the phone.
STAR_PHONES = ["Crown", "BunnyEars", "Antenna", "NeonBumper", "Horns", "Bow"]
# Hot charger skins: wire colours (and a glow for some).
HOT_WIRES = [
    ("White", "#FFFFFF", None),
    ("Red", "#FF4D4D", None),
    ("Blue", "#3A86FF", None),
    ("Lime", "#8AE234", "#2E5A00"),
    ("Violet", "#9B5DE5", "#3A1A66"),
    ("Orange", "#FF9F1C", "#663A00"),
]
# Star charger skins: plug colour, wire colour, wire glow.
STAR_PLUGS = [
    ("Gold", "#FFD23F", "#FFC300", "#7A5A00"),
    ("Thunder", "#5A189A", "#FFEA00", "#806A00"),
    ("Candy", "#FF70A6", "#FFFFFF", "#553344"),
    ("Robot", "#8D99AE", "#00F5D4", "#006A5A"),
    ("Lava", "#D00000", "#FF7B00", "#802A00"),
    ("Frost", "#A2D2FF", "#E0FBFC", "#3A6A80"),
]

# ---------------------------------------------------------------- pictures


class Pic:
    """An RGBA picture drawn in its own pixel coordinates. With `k` > 1 shapes are drawn on a
    k times finer grid and `flat()` averages it down: smooth (antialiased) edges."""

    def __init__(self, w, h, rgba=(0, 0, 0, 0), k=1):
        self.k = k
        self.w, self.h = w * k, h * k
        self.px = [list(rgba) for _ in range(self.w * self.h)]

    def _put(self, fx, fy, rgba):
        """Blends rgba over a fine cell; None clears it (a hole)."""
        if rgba is None and 0 <= fx < self.w and 0 <= fy < self.h:
            self.px[fy * self.w + fx] = [0, 0, 0, 0]
        elif 0 <= fx < self.w and 0 <= fy < self.h:
            p = self.px[fy * self.w + fx]
            a = rgba[3] / 255 if len(rgba) > 3 else 1
            for i in range(3):
                p[i] = int(p[i] * (1 - a) + rgba[i] * a)
            p[3] = max(p[3], int(255 * a))

    def put(self, x, y, rgba):
        for fy in range(y * self.k, (y + 1) * self.k):
            for fx in range(x * self.k, (x + 1) * self.k):
                self._put(fx, fy, rgba)

    # Shapes visit fine cells fx, fy; a cell stands at (fx / k, fy / k) in picture pixels.
    def fill(self, x0, y0, x1, y1, colour_at, radius=0):
        """A rounded rectangle whose colour at (x, y) is colour_at(x, y)."""
        k = self.k
        for fy in range(int(y0 * k), int(y1 * k)):
            for fx in range(int(x0 * k), int(x1 * k)):
                x, y = fx / k, fy / k
                if radius:
                    cx = min(max(x, x0 + radius), x1 - radius - 1 / k)
                    cy = min(max(y, y0 + radius), y1 - radius - 1 / k)
                    if (x - cx) ** 2 + (y - cy) ** 2 > radius * radius:
                        continue
                self._put(fx, fy, colour_at(x, y))

    def rect(self, x0, y0, x1, y1, rgba, radius=0):
        self.fill(x0, y0, x1, y1, lambda x, y: rgba, radius)

    def circle(self, cx, cy, r, rgba):
        k = self.k
        for fy in range(int((cy - r) * k), int((cy + r) * k) + 1):
            for fx in range(int((cx - r) * k), int((cx + r) * k) + 1):
                if (fx / k - cx) ** 2 + (fy / k - cy) ** 2 <= r * r:
                    self._put(fx, fy, rgba)

    def poly(self, pts, rgba):
        k = self.k
        ys = [p[1] for p in pts]
        for fy in range(int(min(ys) * k), int(max(ys) * k) + 1):
            y = fy / k
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for fx in range(int(a * k), int(b * k) + 1):
                    self._put(fx, fy, rgba)

    def flat(self):
        """The picture at its own size: each pixel the alpha-weighted mean of its fine cells."""
        k = self.k
        if k == 1:
            return self
        out = Pic(self.w // k, self.h // k)
        for y in range(out.h):
            for x in range(out.w):
                cells = [self.px[(y * k + j) * self.w + x * k + i] for j in range(k) for i in range(k)]
                a = sum(c[3] for c in cells)
                if a:
                    out.px[y * out.w + x] = [int(round(sum(c[i] * c[3] for c in cells) / a)) for i in range(3)] + [
                        int(round(a / len(cells)))]
        return out

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(c for p in self.px[y * self.w:(y + 1) * self.w] for c in p)
                       for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def pattern(kind, base, accent, x, y):
    """The colour of a hot phone skin at (x, y) of a 64 x 128 texture."""
    if kind == "waves" and (y + int(6 * math.sin(x / 5))) % 16 < 5:
        return accent
    if kind == "dots" and (x % 16 - 8) ** 2 + (y % 16 - 8) ** 2 < 14:
        return accent
    if kind == "stripes" and (x + y) % 20 < 8:
        return accent
    if kind == "checks" and (x // 16 + y // 16) % 2:
        return accent
    if kind == "zigzag" and (y + abs(x % 16 - 8)) % 16 < 5:
        return accent
    if kind == "tiger" and (y + int(8 * math.sin(x / 7 + y / 23))) % 22 < 5:
        return accent
    if kind == "stars" and ((x * 7 + y * 13) % 97 < 3 or (x - 32) ** 2 + (y - 40) ** 2 < 30):
        return accent
    if kind == "plain" and y > 80:
        t = (y - 80) / 48
        return tuple(int(base[i] * (1 - t) + accent[i] * t) for i in range(3))
    return base


def phone_texture(skin):
    _, base, accent, kind = skin
    p = Pic(64, 128)
    for y in range(128):
        for x in range(64):
            p.put(x, y, pattern(kind, base, accent, x, y) + (255,))
    return p


def phone_outline(p, fill_at, screen=True):
    """A phone seen from the front, filled by `fill_at(x, y)`, on a 128 x 128 picture."""
    p.fill(36, 8, 92, 120, lambda x, y: fill_at(int(x), int(y)), 10)
    if screen:
        p.rect(42, 18, 86, 110, (93, 184, 245, 255), 5)
        p.rect(58, 12, 70, 15, (20, 20, 30, 255), 1)


def hot_phone_icon(skin):
    _, base, accent, kind = skin
    p = Pic(128, 128, k=4)
    phone_outline(p, lambda x, y: pattern(kind, base, accent, x - 32, y) + (255,), screen=False)
    p.rect(44, 20, 84, 108, (255, 255, 255, 60), 6)
    return p.flat()


def star_phone_icon(name):
    p = Pic(128, 128, k=4)
    phone_outline(p, lambda x, y: (43, 47, 74, 255))
    gold, pink, red = (255, 210, 63, 255), (255, 150, 200, 255), (230, 57, 70, 255)
    if name == "Crown":
        p.poly([(38, 40), (46, 14), (56, 32), (64, 8), (72, 32), (82, 14), (90, 40)], gold)
    elif name == "BunnyEars":
        p.rect(44, 0, 58, 40, pink, 7)
        p.rect(70, 0, 84, 40, pink, 7)
    elif name == "Antenna":
        p.rect(62, 6, 66, 24, (200, 200, 210, 255))
        p.circle(64, 8, 8, (0, 245, 212, 255))
    elif name == "NeonBumper":
        for y in range(4, 124):
            for x in range(30, 98):
                inside = 36 <= x < 92 and 10 <= y < 118
                if not inside:
                    p.put(x, y, (57, 255, 20, 255))
    elif name == "Horns":
        p.poly([(40, 34), (34, 4), (54, 26)], red)
        p.poly([(88, 34), (94, 4), (74, 26)], red)
    elif name == "Bow":
        p.poly([(64, 22), (40, 8), (40, 36)], (155, 93, 229, 255))
        p.poly([(64, 22), (88, 8), (88, 36)], (155, 93, 229, 255))
        p.circle(64, 22, 6, (255, 255, 255, 255))
    return p.flat()


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def charger_icon(plug, wire):
    p = Pic(128, 128, k=4)
    for y in range(70, 124):  # the wire curling down
        x = 64 + int(18 * math.sin((y - 70) / 9))
        p.circle(x, y, 6, wire + (255,))
    p.rect(34, 24, 94, 74, plug + (255,), 12)
    p.rect(50, 6, 78, 26, (232, 236, 245, 255), 4)
    p.rect(42, 32, 86, 40, (255, 255, 255, 70), 4)
    return p.flat()


# ---------------------------------------------------------------- models


def box(name, pos, scale, color, mesh="box", rotation=None, glow=None):
    mat = {"color": color}
    if glow:
        mat.update({"emissionColor": glow, "keywords": ["_EMISSION"]})
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": mat}]}
    if rotation:
        o["rotation"] = rotation
    return o


# In the phone's own space: +y along its length, the screen faces -z.
STAR_PHONE_PARTS = {
    "Crown": [box("Band", [0, 0.66, 0], [0.5, 0.08, 0.14], "#FFD23F", glow="#5A4000")]
    + [box(f"Spike{i}", [x, 0.75, 0], [0.09, 0.16, 0.09], "#FFD23F", rotation=[0, 0, 45], glow="#5A4000")
       for i, x in enumerate([-0.18, 0, 0.18])],
    "BunnyEars": [box(f"Ear{i}", [x, 0.86, 0], [0.12, 0.22, 0.06], "#FF96C8", mesh="capsule", rotation=[0, 0, r])
                  for i, (x, r) in enumerate([(-0.16, 12), (0.16, -12)])],
    "Antenna": [box("Rod", [0.2, 0.78, 0], [0.03, 0.09, 0.03], "#C8C8D2", mesh="cylinder"),
                box("Ball", [0.2, 0.9, 0], [0.14, 0.14, 0.14], "#00F5D4", mesh="sphere", glow="#006A5A")],
    "NeonBumper": [box("Frame", [0, 0, 0.02], [0.76, 1.36, 0.1], "#39FF14", mesh="roundedbox", glow="#1A7A00")],
    "Horns": [box(f"Horn{i}", [x, 0.74, 0], [0.08, 0.2, 0.08], "#E63946", mesh="capsule", rotation=[0, 0, r],
                  glow="#500000") for i, (x, r) in enumerate([(-0.2, 25), (0.2, -25)])],
    "Bow": [box("Left", [-0.11, 0.68, -0.02], [0.18, 0.12, 0.06], "#9B5DE5", rotation=[0, 0, 20]),
            box("Right", [0.11, 0.68, -0.02], [0.18, 0.12, 0.06], "#9B5DE5", rotation=[0, 0, -20]),
            box("Knot", [0, 0.68, -0.04], [0.08, 0.08, 0.08], "#FFFFFF", mesh="sphere")],
}


def plug_parts(color, glow=None):
    """The levels' charger plug: a rounded body in the skin's colour and a silver connector."""
    body = box("Plug", [0, 0, 0], [1, 1, 1], color, mesh="meshes/charger_plug.obj", glow=glow)
    pin = box("Pin", [0, 0, -0.36], [1, 1, 1], "#E8ECF5", mesh="meshes/charger_tip.obj", glow="#303030")
    return [body, pin]


def plug_model(name, color, glow=None, extra=()):
    """A charger plug like the default one, plus the skin's decorations."""
    return {"root": {"name": name, "active": False, "children": plug_parts(color, glow) + list(extra)}}


def star_plug(i, skin):
    name, plug, _, _ = skin
    extra = {
        "Gold": [box("Ring", [0, 0, 0.2], [0.96, 0.56, 0.1], "#FFF3B0", mesh="roundedbox", glow="#7A6A00")],
        "Thunder": [box("Bolt", [0, 0.27, 0], [0.12, 0.04, 0.5], "#FFEA00", rotation=[0, 30, 0], glow="#806A00")],
        "Candy": [box(f"Stripe{k}", [x, 0, 0], [0.1, 0.52, 0.52], "#FFFFFF") for k, x in enumerate([-0.3, 0, 0.3])],
        "Robot": [box(f"Eye{k}", [x, 0.1, -0.26], [0.12, 0.12, 0.04], "#00F5D4", glow="#00A08A")
                  for k, x in enumerate([-0.2, 0.2])],
        "Lava": [box("Crack", [0, 0.26, 0], [0.7, 0.03, 0.1], "#FFB703", glow="#FF7B00")],
        "Frost": [box(f"Icicle{k}", [x, -0.3, 0], [0.08, 0.14, 0.08], "#E0FBFC", mesh="capsule")
                  for k, x in enumerate([-0.3, 0, 0.3])],
    }[name]
    glow = STAR_PLUGS[i][3] if name in ("Lava", "Gold") else None
    return plug_model(f"Star{i}", plug, glow, extra)


def wire_material(color, glow):
    m = {"color": color}
    if glow:
        m.update({"emissionColor": glow, "keywords": ["_EMISSION"]})
    return m


# ---------------------------------------------------------------- screens
# Colours and sizes follow docs/art-direction.md: White cards on a Sky shade, Ink text, Mint for
# the main action, Grape for the shop's accents and secondary actions; a grid of 8, gaps of 24.

WHITE, INK, SKY, SKY_DEEP, CREAM = "#FFFFFF", "#26305C", "#5DB8F5", "#3C8FE0", "#FFF3DC"
MINT, GRAPE, SUN = "#2ED3A0", "#8C6CFF", "#FFC531"
SHADE = "#3C8FE0F0"  # Sky deep over the level behind a screen
DIMMED = "#A7ABC4"  # Ink faded into White: a control that cannot act yet
LOCKED_TILE, LOCKED_MARK, EARNED_TILE = "#EDE3CF", "#26305C4D", "#FFF3DC"
CHOSEN_TILE = "#DDF7EC"  # Mint faded into White

UI = "textures/ui/"
PANEL = {"sprite": UI + "panel.png", "sliceBorder": [56, 56, 56, 56], "sliceScale": 1}
PILL = {"sprite": UI + "button.png", "sliceBorder": [60, 60, 60, 60], "sliceScale": 0.7}
SLOT_LOOK = {"sprite": UI + "tile.png", "sliceBorder": [40, 40, 40, 40], "sliceScale": 1}
RING = {"sprite": UI + "ring.png", "sliceBorder": [40, 40, 40, 40], "sliceScale": 1}
WELL = {"sprite": UI + "slot.png", "sliceBorder": [30, 30, 30, 30], "sliceScale": 1.4}

SLOT, GAP = 168, 24  # shop slots and the gap between them
CARD_W, CARD_H = 984, 1760  # a shop card at 9:16; shorter screens scale it down to fit


def rt(size, pos=(0, 0), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "sizeDelta": list(size), "anchoredPosition": list(pos)}


def image(color, sprite=None, preserve=False, look=None, touch=True):
    """An Image; `look` adds a nine-slice sprite (PANEL, PILL, ...), `touch` False lets presses through."""
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if look:
        c.update(look)
    if preserve:
        c["preserveAspect"] = True
    if not touch:
        c["raycastTarget"] = False
    return c


def text(t, size, color=WHITE, touch=True):
    c = {"type": "Text", "text": t, "fontSize": size, "color": color}
    if not touch:
        c["raycastTarget"] = False
    return c


def button(*bindings):
    """A button built by hand (beside components of its own); it pulses like the shared one."""
    return {"type": "Button", "onClick": list(bindings)}, {"type": "MyButtonClick"}


def shared(name, size, pos, color, caption, font, bindings, sprite=None, children=(), active=True, look=None):
    """The game's shared button, placed with overrides (a plain sprite, or a nine-slice look)."""
    picture = {"color": color}
    if sprite:
        picture["sprite"] = sprite
    if look:
        picture.update(look)
    o = {"template": "prefabs/Button.json", "name": name, "overrides": [
        {"path": ".", "component": "RectTransform", "fields": {"sizeDelta": list(size), "anchoredPosition": list(pos)}},
        {"path": ".", "component": "Image", "fields": picture},
        {"path": ".", "component": "Text", "fields": {"text": caption, "fontSize": font}},
        {"path": ".", "component": "Button", "fields": {"onClick": list(bindings)}}]}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def bind(target, operation, component=None, arg=None):
    b = {"target": target, "operation": operation}
    if component:
        b["component"] = component
    if arg is not None:
        b["arg"] = arg
    return b


def node(name, *components, children=(), active=True):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def label(name, t, size, pos, color=WHITE, width=900, height=None):
    return node(name, rt((width, height or size + 30), pos), text(t, size, color))


def icon(name, picture, size, pos=(0, 0), color=WHITE):
    return node(name, rt((size, size), pos), image(color, UI + picture, True, touch=False))


def close_button(bindings, pos):
    """A round Ink button with a white cross, sitting on a card's corner."""
    return shared("Close", (128, 128), pos, INK, "", 40, bindings, look=PILL, children=[icon("Cross", "close.png", 64)])


def pop():
    return {"type": "UiPop", "kind": "Pop"}


def item(name, pos, picture, item_type, path, star, unlocked, preview):
    """A shop slot: its six (or five) looks by child position, a press that chooses it. The slot
    itself is the earned face (cream); locked is a padlock, chosen a Mint frame with a tick."""
    tile = SLOT - 8
    looks = [
        node("Locked", rt((tile, tile)), image(LOCKED_TILE, look=SLOT_LOOK, touch=False),
             children=[icon("Padlock", "lock.png", 72, (0, 0), LOCKED_MARK)]),
        node("Unlocked", rt((tile, tile)), image(WHITE, look=SLOT_LOOK, touch=False), active=False),
        node("Chosen", rt((SLOT + 16, SLOT + 16)), image(MINT, look=RING, touch=False), active=False, children=[
            node("Fill", rt((tile - 16, tile - 16)), image(CHOSEN_TILE, look=WELL, touch=False)),
            node("Tick", rt((56, 56), (SLOT / 2 - 4, SLOT / 2 - 4)), image(MINT, "textures/circle.png", touch=False),
                 children=[icon("Mark", "check.png", 40)])]),
        node("Picture", rt((tile - 24, tile - 24)), image(WHITE, picture, True, touch=False), active=False),
        node("Unchosen", rt((tile, tile)), active=False),
    ]
    if star:
        looks.append(node("Earned", rt((112, 48), (0, -SLOT / 2 + 8)), image(GRAPE, look=WELL | {"sliceScale": 0.8},
                                                                               touch=False), active=False,
                          children=[icon("Video", "video.png", 36, (-24, 0)),
                                    label("Text", "AD", 28, (20, 0), WHITE, 56)]))
    fields = {"type": item_type, "isUnlocked": unlocked, "sO": preview}
    if star:
        fields["ps" if "Phone" in item_type else "cs"] = "."
    return {"name": name, "components": [rt((SLOT, SLOT), pos), image(EARNED_TILE, look=SLOT_LOOK), fields,
                                         *button(bind(path, "Selectitem", item_type))],
            "children": looks}


def grid(count, columns, top, cell=170):
    """Cell centres, rows centred, the first row's centre at `top`."""
    rows = []
    for k in range(count):
        c, r = k % columns, k // columns
        n = min(columns, count - r * columns)
        rows.append(((c - (n - 1) / 2) * cell, top - r * cell))
    return rows


def section(name, caption, y, picture):
    """A section's heading: a small icon just left of its caption, the pair about centred (the
    caption's width is estimated; it is drawn from its left edge, so the icon never overlaps)."""
    left = -(48 + 16 + len(caption) * 27) / 2
    return node(name, rt((900, 56), (0, y)), children=[
        icon("Icon", picture, 48, (left + 24, 0), GRAPE if picture != "coin.png" else WHITE),
        node("Text", rt((820, 76), (left + 64 + 410, 0)), dict(text(caption, 44, GRAPE), alignment="MiddleLeft"))])


def shop_screen(kind):
    phone = kind == "phone"
    root = "PhoneShop" if phone else "ChargerShop"
    prefix = "Phone" if phone else "Charger"
    hot_count, star_count = (len(HOT_PHONES), len(STAR_PHONES)) if phone else (len(HOT_WIRES), len(STAR_PLUGS))
    hot_type, star_type = ("HotphoneItems", "StarPhoneItems") if phone else ("HotchargerItems", "StarchargerItems")
    pics = "textures/skins/icon_"
    hot_pics = [f"{pics}{'phone' if phone else 'charger'}_hot_{k}.png" for k in range(hot_count)]
    star_pics = [f"{pics}{'phone' if phone else 'charger'}_star_{k}.png" for k in range(star_count)]
    preview = "Panel/Rig/Turntable/Preview"
    grid_h = 2 * SLOT + GAP
    # Top to bottom from the card's top edge: margin, title, stage, two sections, the buttons.
    top = CARD_H / 2
    title_y = top - 48 - 56
    stage_h = 424
    stage_y = title_y - 56 - GAP - stage_h / 2
    hot_label_y = stage_y - stage_h / 2 - GAP - 28
    hot_top = hot_label_y - 28 - GAP
    star_label_y = hot_top - grid_h - GAP - 28
    star_top = star_label_y - 28 - GAP
    buttons_y = -top + 48 + 72
    hot_items = [item(f"{prefix}Hot{k}", p, hot_pics[k], hot_type, f"Panel/Card/Hot/{prefix}Hot{k}", False, k == 0,
                      preview)
                 for k, p in enumerate(grid(hot_count, 4 if phone else 3, grid_h / 2 - SLOT / 2, SLOT + GAP))]
    star_items = [item(f"{prefix}Star{k}", p, star_pics[k], star_type, f"Panel/Card/Star/{prefix}Star{k}", True, False,
                       preview)
                  for k, p in enumerate(grid(star_count, 3, grid_h / 2 - SLOT / 2, SLOT + GAP))]
    half = (CARD_W - 48 - GAP) / 2  # two buttons side by side inside the card's margins
    card = node("Card", rt((CARD_W, CARD_H)), image(WHITE, look=PANEL), {"type": "UiFit", "margin": 24}, pop(), children=[
        label("Title", "PHONE SKINS" if phone else "CHARGER SKINS", 88, (0, title_y), INK, 760),
        node("Stage", rt((CARD_W - 96, stage_h), (0, stage_y)), image(SKY, look=WELL),
             {"type": "UiViewport", "camera": "Panel/Rig/Camera"}, children=[
                 node("Rays", rt((stage_h * 1.6, stage_h * 1.6)), image("#FFFFFF59", UI + "rays.png", touch=False)),
                 node("Pedestal", rt((360, 72), (0, -stage_h / 2 + 96)),
                      image("#26305C33", "textures/circle.png", touch=False))]),
        section("HotLabel", "BUY WITH COINS", hot_label_y, "coin.png"),
        {"name": "Hot", "components": [rt((CARD_W, grid_h), (0, hot_top - grid_h / 2))], "children": hot_items},
        section("StarLabel", "WATCH TO UNLOCK" if phone else "WIN FROM THE CHEST", star_label_y,
                "video.png" if phone else "key.png"),
        {"name": "Star", "components": [rt((CARD_W, grid_h), (0, star_top - grid_h / 2))], "children": star_items},
        node("HotButtons", rt((half, 144), (-(half + GAP) / 2, buttons_y)), children=[
            shared("Grey", (half, 144), (0, 0), DIMMED, "", 64, [bind(".", "BuyItem", "SkinShop")], look=PILL),
            shared("Attention", (half, 144), (0, 0), MINT, "", 64, [bind(".", "BuyItem", "SkinShop")], active=False,
                   look=PILL),
            icon("Coin", "coin.png", 72, (-half / 2 + 80, 6)),
            node("Price", rt((half - 160, 100), (48, 6)), text("2500", 64, touch=False)),
        ]),
        shared("CoinVideo", (half, 144), ((half + GAP) / 2, buttons_y), GRAPE, "", 64,
               [bind(".", "WatchCoin", "SkinShop")], look=PILL, children=[
                   icon("Video", "video.png", 72, (-half / 2 + 80, 6)),
                   node("Amount", rt((half - 200, 100), (24, 6)), text("+5000", 64, touch=False)),
                   icon("Coin", "coin.png", 56, (half / 2 - 64, 6))]),
        close_button([bind("Panel", "SetActive", "Object", False)], (CARD_W / 2 - 40, top - 40)),
    ])
    # Far from the board, tipped towards the sun so that the side the camera sees is lit.
    rig = {"name": "Rig", "position": [0, 60000, 0], "rotation": [50, 0, 0], "children": [
        {"name": "Camera", "position": [0, 0.05, -3.6],
         "components": [{"type": "Camera", "fieldOfView": 30, "overUi": True, "clearFlags": "Depth", "depth": 5}]},
        {"name": "Turntable", "components": [{"type": "Animator", "controller": "anim/turntable.controller.json"}],
         "children": [preview_model(phone)]},
    ]}
    panel = node("Panel", rt((0, 0), stretch=True), image(SHADE, UI + "backdrop.png"), children=[card, rig],
                 active=False)
    manager = {"type": "phoneShopManager" if phone else "chargeShopManager",
               "hotContainer": "Panel/Card/Hot", "starContainer": "Panel/Card/Star",
               "buyValueText": "Panel/Card/HotButtons/Price", "hotButtons": "Panel/Card/HotButtons",
               "attentionObject": "Panel/Card/HotButtons/Attention", "greyButton": "Panel/Card/HotButtons/Grey",
               "unlockCoinsButton": "Panel/Card/CoinVideo"}
    if phone:
        manager.update({"hotphoneImage": hot_pics, "phoneShopPanel": "Panel"})
    else:
        manager.update({"hotchargerImage": hot_pics, "starChargerImage": star_pics, "sO": preview,
                        "chargerShopPanel": "Panel"})
    return {"root": {"name": root, "components": [rt((0, 0), stretch=True), manager], "children": [panel]}}


def phone_model(with_stars):
    """The phone as the levels show it: body, camera bump, screen, case (which wears the hot skin)
    and the star models."""
    def mesh(name, obj, color, pos=None, **material):
        o = {"name": name, "components": [{"type": "MeshRenderer", "mesh": f"meshes/{obj}.obj",
                                           "material": {"color": color, **material}}]}
        if pos:
            o["position"] = pos
        return o

    children = [
        mesh("Body", "phone_body", "#2B2F4A"),
        mesh("CameraBump", "phone_camera", "#3A3F5E"),
        mesh("Screen", "phone_screen", "#FFFFFF", [0, 0, -0.052], lit=False, mainTexture="textures/screen_idle.png"),
        mesh("Case", "phone_case", "#FFFFFF", [0, 0, 0.012], mainTexture="textures/skins/phone_hot_0.png"),
    ]
    if with_stars:
        children.append({"name": "Stars", "children": [
            {"template": f"prefabs/skins/StarPhone{k}.json", "name": f"Star{k}"} for k in range(len(STAR_PHONES))]})
    return children


PHONE_TEXTURES = [f"textures/skins/phone_hot_{k}.png" for k in range(len(HOT_PHONES))]
HOT_WIRE_MATS = [f"materials/skins/wire_hot_{k}.json" for k in range(len(HOT_WIRES))]
STAR_WIRE_MATS = [f"materials/skins/wire_star_{k}.json" for k in range(len(STAR_PLUGS))]


def charger_children():
    plugs = [{"name": "Default", "children": plug_parts("#2ED3A0")}]
    plugs += [{"template": f"prefabs/skins/StarPlug{k}.json", "name": f"Star{k}"} for k in range(len(STAR_PLUGS))]
    return [{"name": "Plugs", "children": plugs},
            {"name": "Wire", "position": [0, 0, 0.85], "rotation": [90, 0, 0], "scale": [0.16, 0.6, 0.16],
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": {"color": "#FFFFFF"}}]}]


def preview_model(phone):
    if phone:
        return {"name": "Preview", "rotation": [0, 160, 0], "components": [
            {"type": "shopObj", "phoneTextures": PHONE_TEXTURES, "phoneSkin": "Panel/Rig/Turntable/Preview/Case",
             "starParent": "Panel/Rig/Turntable/Preview/Stars"}], "children": phone_model(True)}
    return {"name": "Preview", "rotation": [-30, 30, 0], "scale": [0.9, 0.9, 0.9], "components": [
        {"type": "shopObj", "isCharger": True, "chargerParent": "Panel/Rig/Turntable/Preview/Plugs",
         "wire": "Panel/Rig/Turntable/Preview/Wire", "hotwireMat": HOT_WIRE_MATS, "starwireMat": STAR_WIRE_MATS}],
        "children": charger_children()}


SWITCH_OPS = {"Sound": ("SoundOn", "SoundOff"), "Music": ("BgOn", "BgOff"), "Vibration": ("HapticOn", "HapticOff")}
SETTINGS_W, SETTINGS_H = 888, 1200


def switch(name, y, caption):
    on, off = SWITCH_OPS[name]

    def face(name, color, knob_x, caption, caption_x, active):
        return node(name, rt((208, 96), (232, 0)), image(color, look=PILL | {"sliceScale": 0.78}, touch=False),
                    active=active, children=[
                        node("Knob", rt((72, 72), (knob_x, 4)), image(WHITE, "textures/circle.png", touch=False)),
                        label("Text", caption, 36, (caption_x, 4), WHITE, 100)])

    return node(name, rt((744, 120), (0, y)), image("#00000001"),
                *button(bind(f"Popup/Switches/{name}", "Switch", "Toggle")),
                {"type": "Toggle", "onLook": f"Popup/Switches/{name}/On", "offLook": f"Popup/Switches/{name}/Off",
                 "onSwitchOn": [bind(".", on, "settings")], "onSwitchOff": [bind(".", off, "settings")]},
                children=[
                    node("Caption", rt((440, 84), (-140, 0)), dict(text(caption, 56, INK, touch=False), alignment="MiddleLeft")),
                    face("On", MINT, 52, "ON", -44, True),
                    face("Off", DIMMED, -52, "OFF", 40, False),
                ])


def settings_popup():
    def link(name, caption, y, op):
        return shared(name, (640, 104), (0, y), GRAPE, caption, 48, [bind(".", op, "settings")], look=PILL)

    def group(name, privacy):
        links = [link("Terms", "TERMS OF USE", -96, "TermsOfUseButtonClick"),
                 link("Policy", "PRIVACY POLICY", -224, "PrivacyPolicyButtonClick"),
                 link("RateUs", "RATE US", -352, "RateUsButtonClick")]
        if privacy:
            links.append(link("Privacy", "PRIVACY SETTINGS", -480, "PrivacySettingsButtonClick"))
        return node(name, rt((0, 0), stretch=True), children=links, active=False)

    close = [bind("Popup", "SetActive", "Object", False), bind("Popup/GroupA", "SetActive", "Object", False),
             bind("Popup/GroupB", "SetActive", "Object", False)]
    top = SETTINGS_H / 2
    # The whole popup pops (its close button is a placed template, which takes no pop of its own);
    # the shade is three screens large, so that it covers the screen at any size while it grows.
    shade = node("Shade", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [2160, 4800]},
                 image(SHADE, UI + "backdrop.png", touch=False))
    popup = node("Popup", rt((0, 0), stretch=True), image("#00000001"), pop(), active=False, children=[
        shade,
        node("Back", rt((SETTINGS_W, SETTINGS_H)), image(WHITE, look=PANEL)),
        node("TitleIcon", rt((88, 88), (-268, top - 104)), image(GRAPE, UI + "settings.png", True, touch=False)),
        label("Title", "SETTINGS", 96, (48, top - 104), INK, 600),
        close_button(close, (SETTINGS_W / 2 - 40, top - 40)),
        node("Rule", rt((SETTINGS_W - 144, 8), (0, -8)), image("#26305C1A", look=WELL | {"sliceScale": 0.12},
                                                                touch=False)),
        node("Switches", rt((0, 0), stretch=True), children=[
            switch("Sound", 336, "SOUND"), switch("Music", 208, "MUSIC"), switch("Vibration", 80, "VIBRATION")]),
        group("GroupA", False), group("GroupB", True),
    ])
    comp = {"type": "settings", "groupA": "Popup/GroupA", "groupB": "Popup/GroupB",
            "musicOff": "Popup/Switches/Sound/Off", "hapticOff": "Popup/Switches/Vibration/Off",
            "bgOff": "Popup/Switches/Music/Off"}
    return {"root": {"name": "SettingsPopup", "components": [rt((0, 0), stretch=True), comp], "children": [popup]}}


def hud_button(name, x, color, icon_name, active=True):
    """A round HUD control with a white icon, in the shared button's pill look."""
    return shared(name, (128, 128), (x, 0), color, "", 34, [], look=PILL | {"sliceScale": 0.8},
                  children=[icon("Icon", icon_name, 80, (0, 4))], active=active)


def hud_row(name, children):
    row = dict(rt((1080, 130), (0, -320)), anchorMin=[0.5, 1], anchorMax=[0.5, 1])  # kept below the HUD's top
    return {"root": {"name": name, "components": [row], "children": children}}


def shop_buttons():
    """The HUD's controls that open the screens (the level canvas binds them to its screens)."""
    return hud_row("ShopButtons", [hud_button("SettingsButton", -448, SKY_DEEP, "settings.png"),
                                   hud_button("PhoneShopButton", 296, GRAPE, "icon_phone.png"),
                                   hud_button("ChargerShopButton", 448, GRAPE, "icon_plug.png")])


def shield_shop_buttons():
    """The shop controls that a remote A/B group moves beside the settings (shown by the tester)."""
    return hud_row("ShieldShopButtons", [hud_button("PhoneShopButton", -296, GRAPE, "icon_phone.png", False),
                                         hud_button("ChargerShopButton", -144, GRAPE, "icon_plug.png", False)])


def ui_icons():
    white = (255, 255, 255, 255)
    phone = Pic(128, 128, k=4)
    phone.rect(36, 8, 92, 120, white, 12)
    phone.fill(44, 20, 84, 104, lambda x, y: None, 4)  # the screen, cut out
    phone.circle(64, 112, 4, white)
    plug = Pic(128, 128, k=4)
    plug.rect(30, 40, 98, 96, white, 12)
    plug.rect(44, 10, 56, 42, white, 2)
    plug.rect(72, 10, 84, 42, white, 2)
    plug.rect(58, 94, 70, 124, white)
    return {"icon_phone": phone.flat(), "icon_plug": plug.flat()}


# ---------------------------------------------------------------- write


def write_json(rel, doc):
    path = ROOT / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(doc, indent=1) + "\n")


def main():
    names = set()
    for k, skin in enumerate(HOT_PHONES):
        phone_texture(skin).save(ROOT / f"textures/skins/phone_hot_{k}.png")
        hot_phone_icon(skin).save(ROOT / f"textures/skins/icon_phone_hot_{k}.png")
    for k, name in enumerate(STAR_PHONES):
        star_phone_icon(name).save(ROOT / f"textures/skins/icon_phone_star_{k}.png")
        write_json(f"prefabs/skins/StarPhone{k}.json",
                   {"root": {"name": name, "active": False, "children": STAR_PHONE_PARTS[name]}})
    for k, (name, color, glow) in enumerate(HOT_WIRES):
        write_json(f"materials/skins/wire_hot_{k}.json", wire_material(color, glow))
        charger_icon(hex_rgb("#2ED3A0"), hex_rgb(color)).save(ROOT / f"textures/skins/icon_charger_hot_{k}.png")
    for k, skin in enumerate(STAR_PLUGS):
        name, plug, wire, glow = skin
        write_json(f"materials/skins/wire_star_{k}.json", wire_material(wire, glow))
        write_json(f"prefabs/skins/StarPlug{k}.json", star_plug(k, skin))
        charger_icon(hex_rgb(plug), hex_rgb(wire)).save(ROOT / f"textures/skins/icon_charger_star_{k}.png")
    write_json("prefabs/PhoneShop.json", shop_screen("phone"))
    write_json("prefabs/ChargerShop.json", shop_screen("charger"))
    write_json("prefabs/SettingsPopup.json", settings_popup())
    write_json("prefabs/ShopButtons.json", shop_buttons())
    write_json("prefabs/ShieldShopButtons.json", shield_shop_buttons())
    for name, pic in ui_icons().items():
        pic.save(ROOT / f"textures/ui/{name}.png")
    for shop in ("PhoneShop", "ChargerShop"):
        doc = json.loads((ROOT / f"prefabs/{shop}.json").read_text())
        for c in doc["root"]["children"][0]["children"][0]["children"]:
            for i in c.get("children", []):
                if i["name"] in names:
                    raise SystemExit(f"item name {i['name']} is used twice (names are store keys)")
                if "Hot" in i["name"] or "Star" in i["name"]:
                    names.add(i["name"])


if __name__ == "__main__":
    main()
