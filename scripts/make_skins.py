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
    def __init__(self, w, h, rgba=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(rgba) for _ in range(w * h)]

    def put(self, x, y, rgba):
        if 0 <= x < self.w and 0 <= y < self.h:
            p = self.px[y * self.w + x]
            a = rgba[3] / 255 if len(rgba) > 3 else 1
            for i in range(3):
                p[i] = int(p[i] * (1 - a) + rgba[i] * a)
            p[3] = max(p[3], int(255 * a))

    def rect(self, x0, y0, x1, y1, rgba, radius=0):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                if radius:
                    cx = min(max(x, x0 + radius), x1 - radius - 1)
                    cy = min(max(y, y0 + radius), y1 - radius - 1)
                    if (x - cx) ** 2 + (y - cy) ** 2 > radius * radius:
                        continue
                self.put(x, y, rgba)

    def circle(self, cx, cy, r, rgba):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, rgba)

    def poly(self, pts, rgba):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(a), int(b) + 1):
                    self.put(x, y, rgba)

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
    x0, y0, x1, y1 = 36, 8, 92, 120
    for y in range(y0, y1):
        for x in range(x0, x1):
            cx = min(max(x, x0 + 10), x1 - 11)
            cy = min(max(y, y0 + 10), y1 - 11)
            if (x - cx) ** 2 + (y - cy) ** 2 <= 100:
                p.put(x, y, fill_at(x, y))
    if screen:
        p.rect(42, 18, 86, 110, (43, 45, 66, 255), 5)
        p.rect(58, 12, 70, 15, (20, 20, 30, 255), 1)


def hot_phone_icon(skin):
    _, base, accent, kind = skin
    p = Pic(128, 128)
    phone_outline(p, lambda x, y: pattern(kind, base, accent, x - 32, y) + (255,), screen=False)
    p.rect(44, 20, 84, 108, (255, 255, 255, 60), 6)
    return p


def star_phone_icon(name):
    p = Pic(128, 128)
    phone_outline(p, lambda x, y: (90, 100, 130, 255))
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
    return p


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def charger_icon(plug, wire):
    p = Pic(128, 128)
    for y in range(70, 124):  # the wire curling down
        x = 64 + int(18 * math.sin((y - 70) / 9))
        p.circle(x, y, 6, wire + (255,))
    p.rect(34, 24, 94, 74, plug + (255,), 12)
    p.rect(52, 6, 76, 26, (255, 210, 63, 255), 3)
    p.rect(42, 32, 86, 40, (255, 255, 255, 70), 4)
    return p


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


def plug_model(name, color, glow=None, extra=()):
    """A charger plug like the default one: body and pin, plus the skin's decorations."""
    parts = [box("Body", [0, 0, 0], [0.9, 0.5, 0.5], color, mesh="roundedbox", glow=glow),
             box("Pin", [0, 0, -0.4], [0.2, 0.2, 0.3], "#FFD23F")]
    return {"root": {"name": name, "active": False, "children": parts + list(extra)}}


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

FONT_WHITE, GOLD, GREEN, GREY = "#FFFFFF", "#FFD23F", "#4CD964", "#6B7280"
CARD, STAGE, TILE, TILE_LOCKED = "#1E2A4A", "#2E3F6B", "#3A4F80", "#151D33"


def rt(size, pos=(0, 0), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "sizeDelta": list(size), "anchoredPosition": list(pos)}


def image(color, sprite=None, preserve=False):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if preserve:
        c["preserveAspect"] = True
    return c


def text(t, size, color=FONT_WHITE):
    return {"type": "Text", "text": t, "fontSize": size, "color": color}


def button(*bindings):
    """A button built by hand (beside components of its own); it pulses like the shared one."""
    return {"type": "Button", "onClick": list(bindings)}, {"type": "MyButtonClick"}


def shared(name, size, pos, color, caption, font, bindings, sprite=None, children=(), active=True):
    """The game's shared button, placed with overrides."""
    picture = {"color": color}
    if sprite:
        picture["sprite"] = sprite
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


def label(name, t, size, pos, color=FONT_WHITE, width=900, height=None):
    return node(name, rt((width, height or size + 30), pos), text(t, size, color))


def item(name, pos, picture, item_type, path, star, unlocked, preview):
    """A shop item: its six (or five) looks by child position, a press that chooses it."""
    looks = [
        node("Locked", rt((150, 150)), image(TILE_LOCKED), children=[label("Mark", "?", 64, (0, 0), "#3A4A6B", 150)]),
        node("Unlocked", rt((150, 150)), image(TILE), active=False),
        node("Chosen", rt((164, 164)), image(GREEN), active=False,
             children=[node("Inner", rt((144, 144)), image(TILE))]),
        node("Picture", rt((126, 126)), image("#FFFFFF", picture, True), active=False),
        node("Unchosen", rt((150, 8), (0, -71)), image("#00000040"), active=False),
    ]
    if star:
        looks.append(node("Earned", rt((80, 44), (44, -54)), image("#E63946"), active=False,
                          children=[label("Text", "AD", 30, (0, 0), FONT_WHITE, 80)]))
    fields = {"type": item_type, "isUnlocked": unlocked, "sO": preview}
    if star:
        fields["ps" if "Phone" in item_type else "cs"] = "."
    return {"name": name, "components": [rt((150, 150), pos), image("#00000001"), fields,
                                         *button(bind(path, "Selectitem", item_type))],
            "children": looks}


def grid(count, columns, top, cell=170):
    rows = []
    for k in range(count):
        c, r = k % columns, k // columns
        n = min(columns, count - r * columns)
        rows.append(((c - (n - 1) / 2) * cell, top - r * cell))
    return rows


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
    hot_items = [item(f"{prefix}Hot{k}", p, hot_pics[k], hot_type, f"Panel/Card/Hot/{prefix}Hot{k}", False, k == 0,
                      preview)
                 for k, p in enumerate(grid(hot_count, 4 if phone else 3, 0))]
    star_items = [item(f"{prefix}Star{k}", p, star_pics[k], star_type, f"Panel/Card/Star/{prefix}Star{k}", True, False,
                       preview)
                  for k, p in enumerate(grid(star_count, 3, 0))]
    card = node("Card", rt((1000, 1700), (0, -40)), image(CARD), children=[
        label("Title", "PHONE SKINS" if phone else "CHARGER SKINS", 72, (0, 770), GOLD),
        shared("Close", (110, 110), (420, 770), "#E63946", "X", 56, [bind("Panel", "SetActive", "Object", False)],
               "textures/circle.png"),
        node("Stage", rt((920, 360), (0, 530)), image(STAGE), {"type": "UiViewport", "camera": "Panel/Rig/Camera"},
             children=[node("Floor", rt((520, 30), (0, -150)), image("#24335A"))]),
        label("HotLabel", "BUY WITH COINS", 44, (0, 300), FONT_WHITE),
        {"name": "Hot", "components": [rt((1000, 340), (0, 175))], "children": hot_items},
        label("StarLabel", "WATCH TO UNLOCK" if phone else "WIN FROM THE CHEST", 44, (0, -120), FONT_WHITE),
        {"name": "Star", "components": [rt((1000, 340), (0, -250))], "children": star_items},
        node("HotButtons", rt((460, 140), (-230, -660)), children=[
            shared("Grey", (440, 130), (0, 0), GREY, "", 60, [bind(".", "BuyItem", "SkinShop")]),
            shared("Attention", (440, 130), (0, 0), GREEN, "", 60, [bind(".", "BuyItem", "SkinShop")], active=False),
            node("Coin", rt((56, 56), (-120, 0)), dict(image(GOLD, "textures/circle.png"), raycastTarget=False)),
            node("Price", rt((260, 100), (40, 0)), dict(text("2500", 60), raycastTarget=False)),
        ]),
        shared("CoinVideo", (420, 130), (250, -660), "#3A86FF", "+5000 AD", 52, [bind(".", "WatchCoin", "SkinShop")]),
    ])
    rig = {"name": "Rig", "position": [0, 60000, 0], "children": [
        {"name": "Camera", "position": [0, 0.1 if phone else 0.0, -4.4],
         "components": [{"type": "Camera", "fieldOfView": 30, "overUi": True, "clearFlags": "Depth", "depth": 5}]},
        {"name": "Turntable", "components": [{"type": "Animator", "controller": "anim/turntable.controller.json"}],
         "children": [preview_model(phone)]},
    ]}
    panel = node("Panel", rt((0, 0), stretch=True), image("#0B1020D9"), children=[card, rig], active=False)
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
    """The phone as the levels show it: body, screen, case (which wears the hot skin), star models."""
    children = [
        box("Body", [0, 0, 0], [0.6, 1.2, 0.1], "#2B2D42", mesh="roundedbox"),
        {"name": "Screen", "position": [0, 0.03, -0.056], "scale": [0.5, 1.0, 0.01],
         "components": [{"type": "MeshRenderer", "mesh": "box",
                         "material": {"color": "#FFFFFF", "lit": False, "mainTexture": "textures/screen_idle.png"}}]},
        {"name": "Case", "position": [0, 0, 0.01], "scale": [0.7, 1.3, 0.1],
         "components": [{"type": "MeshRenderer", "mesh": "roundedbox",
                         "material": {"color": "#FFFFFF", "mainTexture": "textures/skins/phone_hot_0.png"}}]},
    ]
    if with_stars:
        children.append({"name": "Stars", "children": [
            {"template": f"prefabs/skins/StarPhone{k}.json", "name": f"Star{k}"} for k in range(len(STAR_PHONES))]})
    return children


PHONE_TEXTURES = [f"textures/skins/phone_hot_{k}.png" for k in range(len(HOT_PHONES))]
HOT_WIRE_MATS = [f"materials/skins/wire_hot_{k}.json" for k in range(len(HOT_WIRES))]
STAR_WIRE_MATS = [f"materials/skins/wire_star_{k}.json" for k in range(len(STAR_PLUGS))]


def charger_children():
    plugs = [{"name": "Default", "children": [
        box("Plug", [0, 0, 0], [0.9, 0.5, 0.5], "#2EC4B6", mesh="roundedbox", glow="#0B3D3A"),
        box("Pin", [0, 0, -0.4], [0.2, 0.2, 0.3], "#FFD23F")]}]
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


def switch(name, y, caption):
    on, off = SWITCH_OPS[name]
    return node(name, rt((760, 130), (0, y)), image("#00000001"),
                *button(bind(f"Popup/Switches/{name}", "Switch", "Toggle")),
                {"type": "Toggle", "onLook": f"Popup/Switches/{name}/On", "offLook": f"Popup/Switches/{name}/Off",
                 "onSwitchOn": [bind(".", on, "settings")], "onSwitchOff": [bind(".", off, "settings")]},
                children=[
                    label("Caption", caption, 52, (-170, 0), FONT_WHITE, 420),
                    node("On", rt((200, 96), (250, 0)), image(GREEN), children=[
                        node("Knob", rt((80, 80), (52, 0)), image("#FFFFFF", "textures/circle.png")),
                        label("Text", "ON", 36, (-40, 0), FONT_WHITE, 100)]),
                    node("Off", rt((200, 96), (250, 0)), image(GREY), active=False, children=[
                        node("Knob", rt((80, 80), (-52, 0)), image("#FFFFFF", "textures/circle.png")),
                        label("Text", "OFF", 36, (40, 0), FONT_WHITE, 100)]),
                ])


def settings_popup():
    def link(name, caption, y, op):
        return shared(name, (640, 110), (0, y), "#3A86FF", caption, 44, [bind(".", op, "settings")])

    def group(name, privacy):
        links = [link("Terms", "TERMS OF USE", -150, "TermsOfUseButtonClick"),
                 link("Policy", "PRIVACY POLICY", -280, "PrivacyPolicyButtonClick"),
                 link("RateUs", "RATE US", -410, "RateUsButtonClick")]
        if privacy:
            links.append(link("Privacy", "PRIVACY SETTINGS", -540, "PrivacySettingsButtonClick"))
        return node(name, rt((0, 0), stretch=True), children=links, active=False)

    close = [bind("Popup", "SetActive", "Object", False), bind("Popup/GroupA", "SetActive", "Object", False),
             bind("Popup/GroupB", "SetActive", "Object", False)]
    popup = node("Popup", rt((0, 0), stretch=True), image("#0B1020D9"), active=False, children=[
        node("Back", rt((880, 1240), (0, 40)), image(CARD)),
        label("Title", "SETTINGS", 80, (0, 560), GOLD),
        shared("Close", (110, 110), (370, 560), "#E63946", "X", 56, close, "textures/circle.png"),
        node("Switches", rt((0, 0), stretch=True), children=[
            switch("Sound", 360, "SOUND"), switch("Music", 210, "MUSIC"), switch("Vibration", 60, "VIBRATION")]),
        group("GroupA", False), group("GroupB", True),
    ])
    comp = {"type": "settings", "groupA": "Popup/GroupA", "groupB": "Popup/GroupB",
            "musicOff": "Popup/Switches/Sound/Off", "hapticOff": "Popup/Switches/Vibration/Off",
            "bgOff": "Popup/Switches/Music/Off"}
    return {"root": {"name": "SettingsPopup", "components": [rt((0, 0), stretch=True), comp], "children": [popup]}}


def shop_buttons():
    """The HUD's controls that open the screens (the level canvas binds them to its screens)."""
    def hud(name, x, color, icon):
        return shared(name, (128, 128), (x, 0), color, "", 34, [], "textures/circle.png",
                      children=[node("Icon", rt((84, 84)), dict(image("#FFFFFF", f"textures/ui/{icon}.png", True),
                                                                raycastTarget=False))])
    return {"root": {"name": "ShopButtons", "components": [rt((1080, 130), (0, 640))], "children": [
        hud("SettingsButton", -450, "#3A4F80", "icon_settings"), hud("PhoneShopButton", 300, "#FF8C42", "icon_phone"),
        hud("ChargerShopButton", 450, "#2EC4B6", "icon_plug")]}}


def ui_icons():
    white = (255, 255, 255, 255)
    gear = Pic(128, 128)
    for k in range(8):
        a = k * math.pi / 4
        cx, cy = 64 + 40 * math.cos(a), 64 + 40 * math.sin(a)
        gear.circle(cx, cy, 13, white)
    gear.circle(64, 64, 40, white)
    gear.circle(64, 64, 16, (0, 0, 0, 0))
    for y in range(128):  # punch the hole through
        for x in range(128):
            if (x - 64) ** 2 + (y - 64) ** 2 <= 256:
                gear.px[y * 128 + x] = [0, 0, 0, 0]
    phone = Pic(128, 128)
    phone.rect(36, 8, 92, 120, white, 12)
    phone.rect(44, 20, 84, 104, (0, 0, 0, 0), 4)
    for y in range(20, 104):
        for x in range(44, 84):
            phone.px[y * 128 + x] = [0, 0, 0, 0]
    phone.circle(64, 112, 4, white)
    plug = Pic(128, 128)
    plug.rect(30, 40, 98, 96, white, 12)
    plug.rect(44, 10, 56, 42, white, 2)
    plug.rect(72, 10, 84, 42, white, 2)
    plug.rect(58, 94, 70, 124, white)
    return {"icon_settings": gear, "icon_phone": phone, "icon_plug": plug}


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
        charger_icon(hex_rgb("#2EC4B6"), hex_rgb(color)).save(ROOT / f"textures/skins/icon_charger_hot_{k}.png")
    for k, skin in enumerate(STAR_PLUGS):
        name, plug, wire, glow = skin
        write_json(f"materials/skins/wire_star_{k}.json", wire_material(wire, glow))
        write_json(f"prefabs/skins/StarPlug{k}.json", star_plug(k, skin))
        charger_icon(hex_rgb(plug), hex_rgb(wire)).save(ROOT / f"textures/skins/icon_charger_star_{k}.png")
    write_json("prefabs/PhoneShop.json", shop_screen("phone"))
    write_json("prefabs/ChargerShop.json", shop_screen("charger"))
    write_json("prefabs/SettingsPopup.json", settings_popup())
    write_json("prefabs/ShopButtons.json", shop_buttons())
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
