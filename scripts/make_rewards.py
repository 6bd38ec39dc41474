#!/usr/bin/env python3
"""Draws the win screen's reward pictures and writes its screens.

Outputs (committed; the build does not run this):
  assets/textures/rewards/  phone outlines, flags, chest, key, needle and multiplier bar pictures
  assets/anim/              the needle's swing, the player card's pulse, the board's closing
  assets/prefabs/           UnlockMeter.json, MultiplierBar.json, Leaderboard.json, ChestScreen.json,
                            WinHeading.json (the win panel's title and words)
Looks follow docs/art-direction.md (White cards on a Sky-deep shade, Ink text, Sun rewards, Mint
actions) and reuse the shops' sprites and helpers. Each screen is laid out on a 1080 x 1920 frame
that shrinks evenly to fit shorter screens. Run: python3 scripts/make_rewards.py
"""
import math, sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_skins as ms  # noqa: E402
import make_ui_textures as mu  # noqa: E402
from make_skins import rt, image, bind, node  # noqa: E402
from make_skins import WHITE, INK, SKY, CREAM, MINT, GRAPE, SUN, SHADE, PANEL, PILL, SLOT_LOOK, RING, WELL, UI  # noqa

ROOT = ms.ROOT
PICS = "textures/rewards"
COIN = UI + "coin.png"
INK_SOFT = "#26305C99"  # small print on White: "no, thanks"
INK_FAINT = "#26305C33"  # the phone still to fill, an empty key slot
SUN_TILE = "#FFEDB8"  # Sun faded into White: an opened chest case
CHOSEN_TILE = ms.CHOSEN_TILE
SUN_DARK = "#E89A12"

# The bar's zones as the code reads them, left to right as painted; the code tests x5 first.
ZONES = [(-69, 69, 5), (-176, 185, 3), (-257, 257, 2)]
BAR_HALF = 300  # the painted bar runs from -300 to 300
BAR_H = 96
ZONE_LOOK = {5: ("#FFC531", "#E89A12", INK), 3: ("#8C6CFF", "#6A4FD8", WHITE), 2: ("#5DB8F5", "#3C8FE0", WHITE)}
ENDS_LOOK = ("#EDE3CF", "#D6C7A8")  # beyond every zone
NEEDLE_Y = 76  # above the bar's centre, its tip just inside the bar's top edge
# The chest's coin amounts: one per case (a 2000 is dealt as 200 while a skin is on offer).
CHEST_MONEY = [50, 100, 150, 200, 250, 300, 400, 500, 2000]
FLAGS = [  # stripes of each flag, (direction, colours)
    ("v", ["#0055A4", "#FFFFFF", "#EF4135"]), ("h", ["#000000", "#DD0000", "#FFCE00"]),
    ("v", ["#009246", "#FFFFFF", "#CE2B37"]), ("h", ["#FFFFFF", "#DC143C"]),
    ("h", ["#AE1C28", "#FFFFFF", "#21468B"]), ("v", ["#169B62", "#FFFFFF", "#FF883E"]),
    ("h", ["#006AA7", "#FECC00", "#006AA7"]), ("h", ["#FFFFFF", "#0039A6", "#D52B1E"]),
    ("v", ["#000000", "#FDDA24", "#EF3340"]), ("h", ["#C60B1E", "#FFC400", "#C60B1E"]),
    ("h", ["#0057B7", "#FFD700"]), ("v", ["#00843D", "#FFFFFF", "#00843D"]),
    ("h", ["#FF9933", "#FFFFFF", "#138808"]), ("h", ["#CE1126", "#FFFFFF", "#000000"]),
    ("v", ["#007A5E", "#CE1126", "#FCD116"]), ("h", ["#FFFFFF", "#D52B1E", "#FFFFFF"]),
    ("h", ["#009C3B", "#FFDF00", "#002776"]), ("v", ["#EF2B2D", "#FFFFFF", "#EF2B2D"]),
    ("h", ["#74ACDF", "#FFFFFF", "#74ACDF"]), ("h", ["#E30A17", "#FFFFFF", "#E30A17"]),
    ("v", ["#002395", "#FECB00", "#ED2939"]), ("h", ["#BC002D", "#FFFFFF", "#BC002D"]),
]
NAMES = ["Mia", "Leo", "Ava", "Noah", "Zoe", "Kai", "Luna", "Finn", "Ivy", "Omar", "Sofia", "Jin", "Nora", "Ravi",
         "Ella", "Tomas", "Yuki", "Amir", "Lea", "Diego", "Hana", "Oskar", "Priya", "Ben", "Chloe", "Mateo", "Aria",
         "Sven", "Lina", "Theo"]
ROWS = 18          # rows of the board; row 9 stops behind the player's card
ROW_STEP = 112
SCROLL_TO = -3628  # where the list comes to rest (the code's constant)
SCROLL_FROM = SCROLL_TO + 660

# The win screen's cards on the 9:16 frame, below the panel's title and words (which end near
# y 640): the meter on top, the leaderboard in the middle, the multiplier bar at the bottom.
CARD_W = 936
METER_Y, METER_H = 436, 360
BOARD_Y, BOARD_H = -32, 496
BAR_TOP, BAR_H_CARD = -320, 504
CLAIM_H = 336  # the unlock face's card at the bar's place


def rgb(h):
    return ms.hex_rgb(h)


# ---------------------------------------------------------------- pictures


def white_outline(icon, scale=2, width=3):
    """The outer outline of a star phone's picture, in white (tinted Ink), at `scale` times its size
    with smooth edges: the frame of the filling phone. Gaps inside the picture (between a bumper
    and the phone) count as inside, so only the silhouette is traced."""
    w, h = icon.w, icon.h
    solid = [p[3] > 100 for p in icon.px]
    outside = [False] * (w * h)
    todo = [i for i in range(w * h) if (i % w in (0, w - 1) or i // w in (0, h - 1)) and not solid[i]]
    for i in todo:
        outside[i] = True
    while todo:  # flood the clear pixels reachable from the border
        i = todo.pop()
        x, y = i % w, i // w
        for j in (i - 1 if x else -1, i + 1 if x < w - 1 else -1, i - w, i + w):
            if 0 <= j < w * h and not outside[j] and not solid[j]:
                outside[j] = True
                todo.append(j)

    def chamfer(inside):
        """Distance (pixels) from each pixel where inside[] holds to the nearest one where it does not."""
        big = float(w + h)
        d = [big if inside[i] else 0.0 for i in range(w * h)]
        r2 = math.sqrt(2)
        steps = [((-1, 0), 1), ((0, -1), 1), ((-1, -1), r2), ((1, -1), r2)]
        for sign in (1, -1):
            ys = range(h) if sign > 0 else range(h - 1, -1, -1)
            xs = list(range(w)) if sign > 0 else list(range(w - 1, -1, -1))
            for y in ys:
                for x in xs:
                    i = y * w + x
                    if d[i] == 0:
                        continue
                    for (dx, dy), c in steps:
                        nx, ny = x + sign * dx, y + sign * dy
                        if 0 <= nx < w and 0 <= ny < h:
                            d[i] = min(d[i], d[ny * w + nx] + c)
        return d

    din = chamfer([not o for o in outside])
    dout = chamfer(outside)
    sdf = [din[i] - 0.5 if not outside[i] else 0.5 - dout[i] for i in range(w * h)]

    def at(x, y):  # bilinear, in picture pixels (centres at .5)
        x, y = min(max(x - 0.5, 0), w - 1.001), min(max(y - 0.5, 0), h - 1.001)
        x0, y0 = int(x), int(y)
        fx, fy = x - x0, y - y0
        s00, s10 = sdf[y0 * w + x0], sdf[y0 * w + x0 + 1]
        s01, s11 = sdf[(y0 + 1) * w + x0], sdf[(y0 + 1) * w + x0 + 1]
        return (s00 * (1 - fx) + s10 * fx) * (1 - fy) + (s01 * (1 - fx) + s11 * fx) * fy

    edge = 1 / scale  # one output pixel of smoothing

    def shade(x, y):
        d = at(x / scale, y / scale)
        a = max(0.0, min(1.0, d / edge + 0.5)) * (1 - max(0.0, min(1.0, (d - width) / edge + 0.5)))
        return (1, 1, 1, a)

    return w * scale, h * scale, shade


def save(name, w, h, shade):
    mu.write_png(ROOT / PICS / f"{name}.png", w, h, mu.image(w, h, shade))


def flag(name, direction, colours):
    """A small flag with rounded corners and a faint Ink edge, so white stripes keep their shape."""
    w, h = 96, 64

    def shade(x, y):
        d = mu.rrect(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, 10)
        n = len(colours)
        k = min(n - 1, int((x / w if direction == "v" else y / h) * n))
        px = mu.over((0, 0, 0, 0), rgb(INK), 0.35 * mu.cov(d))
        return mu.over(px, rgb(colours[k]), mu.cov(d + 2))

    save(name, w, h, shade)


def key_pictures():
    """A chunky Sun key on a darker lip, and its empty slot (a white silhouette the slot tints)."""
    def shape(x, y):
        d = abs(mu.circle(x, y, 40, 60, 24)) - 11
        d = min(d, mu.seg(x, y, 62, 60, 114, 60, 10))
        return min(d, mu.seg(x, y, 102, 60, 102, 84, 9), mu.seg(x, y, 84, 60, 84, 78, 9))

    def key(x, y):
        px = mu.over((0, 0, 0, 0), rgb(SUN_DARK), mu.cov(shape(x, y - 6)))
        px = mu.over(px, rgb(SUN), mu.cov(shape(x, y)))
        return mu.over(px, (255, 255, 255), 0.45 * mu.cov(mu.seg(x, y, 72, 56, 104, 56, 3)))

    save("key", 128, 128, key)
    save("key_slot", 128, 128, lambda x, y: (1, 1, 1, mu.cov(shape(x, y - 3))))


def chest(name, open_):
    """A Sun toy chest with darker bands and an Ink outline and lock; open, an Ink inside shows."""
    S = 160
    body_y, body_h = (108, 32) if open_ else (102, 38)

    def shade(x, y):
        px = mu.over((0, 0, 0, 0), rgb(INK), 0.2 * mu.cov(mu.rrect(x, y, 80, 148, 62, 7, 7) / 4))
        body = mu.rrect(x, y, 80, body_y, 64, body_h, 12)
        lid = mu.rrect(x, y, 80, 40, 64, 22, 16) if open_ else mu.rrect(x, y, 80, 50, 64, 26, 22)
        px = mu.over(px, rgb(INK), mu.cov(min(body, lid) - 5))
        band = abs(x - 50) < 7 or abs(x - 110) < 7
        # The lid: inside (darker) when open, a lighter dome when closed.
        lid_col = rgb(SUN_DARK) if open_ or band else (255, 214, 96)
        px = mu.over(px, lid_col, mu.cov(lid))
        if open_:
            px = mu.over(px, rgb(INK), mu.cov(mu.rrect(x, y, 80, 74, 60, 12, 8)))
        body_col = rgb(SUN_DARK) if band or y > body_y + body_h - 9 else rgb(SUN)
        px = mu.over(px, body_col, mu.cov(body))
        lock_y = body_y - body_h + 18
        px = mu.over(px, rgb(INK), mu.cov(mu.rrect(x, y, 80, lock_y, 14, 16, 5)))
        px = mu.over(px, rgb(SUN), mu.cov(min(mu.circle(x, y, 80, lock_y - 3, 4.5), mu.seg(x, y, 80, lock_y, 80, lock_y + 7, 2.5))))
        if not open_:
            px = mu.over(px, (255, 255, 255), 0.4 * mu.cov(mu.rrect(x, y, 62, 38, 18, 5, 5)))
        return px

    save(name, S, S, shade)


def needle():
    """The bar's pointer: an Ink drop pointing down, ringed in White so it reads on any zone."""
    w, h = 56, 72

    def drop(x, y, grow):
        return min(mu.circle(x, y, 28, 24, 18 + grow), mu.tri_sdf(x, y, (12, 30), (44, 30), (28, 66)) - grow)

    def shade(x, y):
        px = mu.over((0, 0, 0, 0), (255, 255, 255), mu.cov(drop(x, y, 4)))
        px = mu.over(px, rgb(INK), mu.cov(drop(x, y, 0)))
        return mu.over(px, (255, 255, 255), mu.cov(mu.circle(x, y, 28, 24, 7)))

    save("needle", w, h, shade)


def zone_at(x):
    """The multiplier the code finds at bar position x (None beyond every zone)."""
    return next((m for lo, hi, m in ZONES if lo < x < hi), None)


def multiplier_bar_picture():
    """The whole bar at 1:1: a rounded track on a darker lip, each zone in its colour, white seams."""
    pad = 20
    w, h = 2 * BAR_HALF + 2 * pad, BAR_H + 32
    cy = 16 + BAR_H / 2
    edges = sorted({e for lo, hi, _ in ZONES for e in (lo, hi)})

    def shade(x, y):
        bx = x - pad - BAR_HALF  # bar units
        m = zone_at(bx)
        face, lip = (ZONE_LOOK[m][:2] if m else ENDS_LOOK)
        px = mu.over((0, 0, 0, 0), rgb(INK), 0.22 * mu.cov(mu.rrect(x, y, w / 2, cy + 10, BAR_HALF, BAR_H / 2, 44) / 5))
        px = mu.over(px, rgb(lip), mu.cov(mu.rrect(x, y, w / 2, cy + 4, BAR_HALF, BAR_H / 2, 44)))
        px = mu.over(px, rgb(face), mu.cov(mu.rrect(x, y, w / 2, cy - 4, BAR_HALF, BAR_H / 2 - 4, 40)))
        seam = min(abs(bx - e) for e in edges) - 1.5
        px = mu.over(px, (255, 255, 255), 0.9 * mu.cov(seam) * mu.cov(mu.rrect(x, y, w / 2, cy, BAR_HALF, BAR_H / 2, 44)))
        shine = mu.cov(mu.rrect(x, y, w / 2, cy - BAR_H / 2 + 10, BAR_HALF - 36, 5, 5))
        return mu.over(px, (255, 255, 255), 0.3 * shine)

    save("multiplier_bar", w, h, shade)


def trophy():
    """The leaderboard's badge: a Sun cup on a darker lip."""
    def shape(x, y):
        cup = max(mu.rrect(x, y, 64, 40, 34, 30, 14), -(y - 12))
        handles = min(abs(mu.circle(x, y, 30, 40, 14)) - 5, abs(mu.circle(x, y, 98, 40, 14)) - 5)
        return min(cup, handles, mu.rrect(x, y, 64, 82, 8, 14, 3), mu.rrect(x, y, 64, 104, 30, 10, 5))

    def shade(x, y):
        px = mu.over((0, 0, 0, 0), rgb(SUN_DARK), mu.cov(shape(x, y - 5)))
        px = mu.over(px, rgb(SUN), mu.cov(shape(x, y)))
        return mu.over(px, (255, 255, 255), 0.45 * mu.cov(mu.rrect(x, y, 50, 34, 5, 14, 5)))

    save("trophy", 128, 128, shade)


def pictures():
    for k, name in enumerate(ms.STAR_PHONES):
        save(f"white_phone_{k}", *white_outline(ms.star_phone_icon(name)))
    for k, (d, colours) in enumerate(FLAGS):
        flag(f"flag_{k}", d, colours)
    key_pictures()
    chest("chest_closed", False)
    chest("chest_open", True)
    needle()
    multiplier_bar_picture()
    trophy()


# ---------------------------------------------------------------- animations


def animations():
    write("anim/needle_swing.clip.json", {"length": 1.6, "loop": True, "curves": [{"property": "position", "keys": [
        {"t": 0, "v": [-280, NEEDLE_Y, 0]}, {"t": 0.8, "v": [280, NEEDLE_Y, 0]},
        {"t": 1.6, "v": [-280, NEEDLE_Y, 0]}]}]})
    write("anim/needle_swing.controller.json", {"parameters": [], "states": [
        {"name": "Swing", "clip": "anim/needle_swing.clip.json"}], "transitions": []})
    write("anim/card_pulse.clip.json", {"length": 0.5, "loop": True, "curves": [{"property": "scale", "keys": [
        {"t": 0, "v": [1, 1, 1]}, {"t": 0.25, "v": [1.06, 1.06, 1]}, {"t": 0.5, "v": [1, 1, 1]}]}]})
    write("anim/card_pulse.controller.json", {
        "parameters": [{"name": "scale", "kind": "Bool"}],
        "states": [{"name": "Still"}, {"name": "Pulse", "clip": "anim/card_pulse.clip.json"}],
        "transitions": [{"from": "Still", "to": "Pulse", "conditions": [{"parameter": "scale"}]},
                        {"from": "Pulse", "to": "Still", "conditions": [{"parameter": "scale", "mode": "IfNot"}]}]})
    write("anim/board_done.clip.json", {"length": 0.5, "loop": False, "curves": [{"property": "scale", "keys": [
        {"t": 0, "v": [1, 1, 1]}, {"t": 0.15, "v": [1.05, 1.05, 1]}, {"t": 0.5, "v": [0.05, 0.05, 1]}]}]})
    write("anim/board_done.controller.json", {
        "parameters": [{"name": "done", "kind": "Trigger"}],
        "states": [{"name": "Shown"}, {"name": "Done", "clip": "anim/board_done.clip.json"}],
        "transitions": [{"from": "Shown", "to": "Done", "conditions": [{"parameter": "done"}]}]})


# ---------------------------------------------------------------- screen pieces


def pop(delay=0):
    p = {"type": "UiPop", "kind": "Pop"}
    if delay:
        p["delay"] = delay
    return p


def frame(name, *components, children=(), active=True):
    """A screen's 1080 x 1920 layout, shrunk evenly to fit shorter screens."""
    return node(name, rt((1080, 1920)), *components, {"type": "UiFit"}, children=children, active=active)


def card(name, size, pos, delay=0, active=True, children=()):
    """A White rounded card with the soft Ink shadow, popping in."""
    return node(name, rt(size, pos), image(WHITE, look=PANEL), pop(delay), children=children, active=active)


def pic(name, size, pos, sprite, color=WHITE, active=True, *extra, **fields):
    c = dict(image(color, sprite, True, touch=False), **fields)
    return node(name, rt(size, pos), c, *extra, active=active)


def quiet(name, t, size, pos, color=INK, width=900, align=None, *extra):
    """A label that lets presses through."""
    c = ms.text(t, size, color, touch=False)
    if align:
        c["alignment"] = align
    return node(name, rt((width, size + 32), pos), c, *extra)


def pill(name, size, pos, color, caption, font, bindings, children=(), active=True, delay=0):
    """A pill button (the shops' look) with its own pop; the caption is its own Text."""
    return node(name, rt(size, pos), image(color, look=PILL), ms.text(caption, font), *ms.button(*bindings), pop(delay),
                children=children, active=active)


def video_pill(name, size, pos, caption, font, bindings, active=True, delay=0, right_icon=None):
    """The main action that plays a video: Mint, the video icon on its left, the caption beside."""
    half = size[0] / 2
    kids = [ms.icon("Video", "video.png", 72, (-half + 88, 6)),
            node("Caption", rt((size[0] - 200, 100), (40 if not right_icon else 0, 6)),
                 ms.text(caption, font, touch=False))]
    if right_icon:
        kids.append(ms.icon("Icon", right_icon, 64, (half - 80, 6)))
    return pill(name, size, pos, MINT, "", font, bindings, kids, active, delay)


def no_thanks(name, pos, bindings, active=True, delay=0):
    return node(name, rt((480, 80), pos), ms.text("NO, THANKS", 40, INK_SOFT), *ms.button(*bindings), pop(delay),
                active=active)


def rays(name, size, pos, color="#FFC53199"):
    return pic(name, (size, size), pos, UI + "rays.png", color)


# ---------------------------------------------------------------- screens


def win_heading():
    """The win panel's title and its word of praise (the code picks the word), on the same frame
    as the cards below them so that they shrink together."""
    return {"root": frame("Heading", children=[
        node("Title", rt((1000, 140), (0, 820)), ms.text("LEVEL COMPLETE", 96, WHITE), pop()),
        node("Words", rt((1000, 130), (0, 700)), ms.text("GREAT!", 112, SUN), pop(0.12))])}


def unlock_meter():
    icons = [f"textures/skins/icon_phone_star_{k}.png" for k in range(len(ms.STAR_PHONES))]
    whites = [f"{PICS}/white_phone_{k}.png" for k in range(len(ms.STAR_PHONES))]
    left = -CARD_W / 2
    phone_x, info_x = left + 48 + 132, left + 48 + 264 + 24 + 276  # phone column, then the words and bar
    # The meter: the next star phone filling from the bottom inside its Ink outline, on Sun rays.
    fill = node("FillFace", rt((1080, 1920)), children=[
        card("Card", (CARD_W, METER_H), (0, METER_Y)),
        rays("Glow", 360, (phone_x, METER_Y), "#FFC531A6"),
        pic("Ghost", (296, 296), (phone_x, METER_Y), icons[0], INK_FAINT),
        pic("Fill", (296, 296), (phone_x, METER_Y), icons[0], fillMethod="Vertical", fillOrigin="Bottom",
            fillAmount=0),
        pic("Border", (296, 296), (phone_x, METER_Y), whites[0], INK),
        quiet("Heading", "NEW PHONE", 64, (info_x, METER_Y + 80), INK, 552),
        node("Progress", rt((504, 56), (info_x, METER_Y - 8)), image("#26305C1F", look=WELL | {"sliceScale": 0.9}),
             {"type": "Slider", "minValue": 0, "maxValue": 10, "fillRect": "FillFace/Progress/Fill",
              "interactable": False},
             children=[node("Fill", rt((0, 0), stretch=True), image(SUN, look=PILL | {"sliceScale": 0.45},
                                                                      touch=False))]),
        quiet("Percent", "0% UNLOCKED", 48, (info_x, METER_Y - 96), INK, 552),
    ])
    rig = {"name": "Rig", "position": [0, 70000, 0], "children": [
        {"name": "Camera", "position": [0, 0.1, -3.9],
         "components": [{"type": "Camera", "fieldOfView": 30, "overUi": True, "clearFlags": "Depth", "depth": 5}]},
        {"name": "Turntable", "components": [{"type": "Animator", "controller": "anim/turntable.controller.json"}],
         "children": [{"name": "Preview", "rotation": [0, 160, 0], "active": False, "components": [
             {"type": "shopObj", "phoneTextures": ms.PHONE_TEXTURES, "phoneSkin": "Rig/Turntable/Preview/Case",
              "starParent": "Rig/Turntable/Preview/Stars"}], "children": ms.phone_model(True)}]}]}
    # The full meter: the earned phone turning on a Sky stage, and a card with the claim below.
    stage_w, stage_h = 440, METER_H - 48
    stage_x = left + 24 + stage_w / 2
    words_x = (stage_x + stage_w / 2 + CARD_W / 2) / 2
    claim_top = BAR_TOP
    face = node("UnlockFace", rt((1080, 1920)), active=False, children=[
        card("Card", (CARD_W, METER_H), (0, METER_Y)),
        node("Caption", rt((408, 160), (words_x, METER_Y - 72)), ms.text("NEW PHONE UNLOCKED!", 56, INK, touch=False),
             pop(0.1)),
        node("Stage", rt((stage_w, stage_h), (stage_x, METER_Y)), image(SKY, look=WELL),
             {"type": "UiViewport", "camera": "Rig/Camera"}, pop(), children=[
                 rays("Rays", stage_h * 1.5, (0, 0), "#FFFFFF59"),
                 pic("Pedestal", (300, 60), (0, -stage_h / 2 + 64), "textures/circle.png", "#26305C33")]),
        node("BadgeRing", rt((128, 128), (words_x, METER_Y + 88)),
             image(SUN, "textures/circle.png", touch=False), pop(0.15),
             children=[node("Disc", rt((108, 108)), image(WHITE, "textures/circle.png", touch=False))]),
        pic("Badge", (96, 96), (words_x, METER_Y + 88), icons[0], WHITE, True, pop(0.15)),
        card("ClaimCard", (CARD_W, CLAIM_H), (0, claim_top - CLAIM_H / 2), 0.1),
        video_pill("Claim", (648, 144), (0, claim_top - 48 - 72), "UNLOCK IT", 64,
                   [bind(".", "ClaimItem", "phoneFill")], delay=0.15),
        no_thanks("NoThanks", (0, claim_top - 48 - 144 - 16 - 40), [bind("/Canvas", "OnNextbuttonPress", "UIManager")],
                  delay=0.2),
    ])
    meter = {"type": "phoneFill", "phoneFiller": "FillFace/Fill", "phoneslider": "FillFace/Progress",
             "unlockPanel": "UnlockFace", "fillPanel": "FillFace", "PercentText": "FillFace/Percent",
             "UnlockedIcons": icons, "UnlockImg": "UnlockFace/Badge", "BorderImage": "FillFace/Border",
             "sO": "Rig/Turntable/Preview", "whitePhones": whites, "BgPhoneSprite": "FillFace/Ghost",
             "unlockedPhoneSprite": "FillFace/Fill"}
    # The root stays unscaled (the 3D rig hangs under it); each face shrinks to fit on its own.
    for f in (fill, face):
        f["components"].append({"type": "UiFit"})
    return {"root": {"name": "UnlockMeter", "components": [rt((0, 0), stretch=True), meter],
                     "children": [fill, face, rig]}}


def multiplier_bar():
    bar_y = BAR_TOP - 48 - 72 - 32  # the needle above it
    marks = []
    edges = sorted({e for lo, hi, _ in ZONES for e in (lo, hi)} | {-BAR_HALF, BAR_HALF})
    for a, b in zip(edges, edges[1:]):
        m = zone_at((a + b) / 2)
        if m:
            marks.append(quiet(f"Label{len(marks)}", f"x{m}", 60 if m == 5 else 48, ((a + b) / 2, 2),
                               ZONE_LOOK[m][2], max(64, b - a)))
    bar = node("Bar", rt((2 * BAR_HALF, BAR_H), (0, bar_y)), pop(0.08), children=[
        pic("Track", (2 * BAR_HALF + 40, BAR_H + 32), (0, -4), f"{PICS}/multiplier_bar.png")] + marks + [
        node("Needle", rt((56, 72), (-280, NEEDLE_Y)), image(WHITE, f"{PICS}/needle.png", True, touch=False),
             {"type": "Animator", "controller": "anim/needle_swing.controller.json"})])
    video_y = bar_y - BAR_H / 2 - 32 - 72
    video = pill("VideoButton", (600, 144), (0, video_y), MINT, "+ 1000", 64,
                 [bind(".", "OnVideoButtonPress", "BarMeter2x3x")], delay=0.14,
                 children=[ms.icon("Video", "video.png", 72, (-300 + 80, 6)),
                           ms.icon("Coin", "coin.png", 64, (300 - 76, 6))])
    plain = no_thanks("NoThanks", (0, video_y - 72 - 16 - 40), [bind(".", "OnNonVideoButtonPress", "BarMeter2x3x")],
                      delay=0.2)
    script = {"type": "BarMeter2x3x", "video2xCoins": "VideoButton", "anim": "Bar/Needle", "arrow": "Bar/Needle",
              "zones": [{"from": lo, "to": hi, "multi": m} for lo, hi, m in ZONES]}
    back = card("Card", (CARD_W, BAR_H_CARD), (0, BAR_TOP - BAR_H_CARD / 2))
    return {"root": {"name": "MultiplierBar", "components": [rt((1080, 1920)), script, {"type": "UiFit"}],
                     "children": [back, bar, video, plain]}}


# A leaderboard row's columns: rank, flag, name (from its left edge), coin, coins (to their right edge).
RANK_X, FLAG_X, NAME_X, COIN_X, COINS_X = -344, -240, -184, 196, 392


def row_cells(rank, name, coins, flag_pic, size, color, rank_color):
    return [
        quiet("Rank", rank, size, (RANK_X, 2), rank_color, 120),
        pic("Flag", (72, 48), (FLAG_X, 2), flag_pic),
        quiet("Name", name, size, (NAME_X + 170, 2), color, 340, "MiddleLeft"),
        pic("Coin", (56, 56), (COIN_X, 2), COIN),
        quiet("Coins", coins, size, (COINS_X - 80, 2), color, 160, "MiddleRight"),
    ]


def leaderboard():
    rows = []
    for i in range(ROWS):
        y = -SCROLL_TO + (9 - i) * ROW_STEP
        rows.append(node(f"Row{i}", rt((840, 96), (0, y)), image(CREAM, look=SLOT_LOOK, touch=False),
                         children=row_cells(str(1230 + i), "Player", str(52400 - i * 1350), f"{PICS}/flag_0.png", 40,
                                            INK, GRAPE)))
    scroll = {"type": "AutoScroll", "playerCard": "Board/Card", "playerCardAnim": "Board/Card",
              "verticalLayout": "Board/Window/List",
              "playerRankLeaderBoardText": "Board/Card/Rank", "playercoinsLeaderBoardText": "Board/Card/Coins",
              "speed": 1, "flagsSprites": [f"{PICS}/flag_{k}.png" for k in range(len(FLAGS))],
              "flagsImages": [f"Board/Window/List/Row{i}/Flag" for i in range(ROWS)],
              "namesText": [f"Board/Window/List/Row{i}/Name" for i in range(ROWS)], "names": NAMES,
              "fillerPanel": "Filler", "leaderBoard": "Board"}
    lst = {"name": "List", "components": [rt((840, 96), (0, SCROLL_FROM)), scroll], "children": rows}
    top = BOARD_H / 2
    title_y = top - 40 - 36
    window_h = 3 * ROW_STEP - 8  # three whole rows at rest, the player's in the middle
    window_y = title_y - 36 - 16 - window_h / 2
    # The player's row: the shops' chosen look, a Mint frame on a pale Mint face, Ink words; the
    # face fills the frame, so no row scrolls through behind it.
    you = node("Card", rt((880, 128), (0, window_y)), image(CHOSEN_TILE, look=WELL, touch=False),
               {"type": "Animator", "controller": "anim/card_pulse.controller.json"}, children=[
                   node("Frame", rt((880, 128)), image(MINT, look=RING, touch=False))]
               + row_cells("?", "YOU", "?", f"{PICS}/flag_12.png", 48, INK, INK))
    board = node("Board", rt((CARD_W, BOARD_H), (0, BOARD_Y)), image(WHITE, look=PANEL), pop(),
                 {"type": "Animator", "controller": "anim/board_done.controller.json"}, children=[
                     pic("Trophy", (72, 72), (-264, title_y + 2), f"{PICS}/trophy.png"),
                     quiet("Title", "LEADERBOARD", 64, (40, title_y), INK, 600),
                     node("Window", rt((872, window_h), (0, window_y)), {"type": "RectMask2D"}, children=[lst]),
                     you])
    filler = node("Filler", rt((CARD_W, 320), (0, BOARD_Y)), image(WHITE, look=PANEL), pop(), active=False, children=[
        rays("Glow", 296, (-136, 0)),
        pic("Coin", (176, 176), (-136, 4), COIN),
        quiet("Amount", "+500", 112, (112, 4), INK, 400)])
    return {"root": {"name": "LeaderBoard", "components": [rt((1080, 1920)), {"type": "UiFit"}],
                     "children": [board, filler]}}


CHEST_H = 1712
TILE, TILE_STEP = 240, 264


def chest_screen():
    top = CHEST_H / 2
    title_y = top - 48 - 48
    row_y = title_y - 48 - 24 - 64
    prize_y = row_y - 64 - 24 - 104
    grid_top = prize_y - 104 - 48 - TILE / 2
    grid_bottom = grid_top - 2 * TILE_STEP - TILE / 2
    over_y = grid_bottom - 24 - 32
    extra_y = over_y - 32 - 16 - 72
    leave_y = extra_y - 72 - 8 - 40
    cases, bursts = [], []
    for k, (x, y) in enumerate(ms.grid(9, 3, TILE_STEP, TILE_STEP)):  # around the grid's centre
        cases.append(node(f"Case{k}", rt((TILE, TILE), (x, y)), children=[
            node("Press", rt((TILE, TILE)), image(CREAM, look=SLOT_LOOK),
                 *ms.button(bind(".", "OnCaseButtonPress", "ChestController", k))),
            node("Open", rt((TILE, TILE)), image(SUN_TILE, look=SLOT_LOOK, touch=False), active=False, children=[
                node("Coins", rt((TILE, TILE)), active=False, children=[
                    quiet("Amount", "+0", 48, (0, -80), INK, TILE),
                    pic("Chest", (168, 168), (0, 24), f"{PICS}/chest_open.png"),
                    pic("Coin", (88, 88), (0, 52), COIN)]),
                node("Access", rt((176, 176), (0, 8)), dict(image(WHITE, None, True), raycastTarget=False),
                     active=False)]),
            pic("Lid", (200, 200), (0, 4), f"{PICS}/chest_closed.png")]))
        bursts.append({"name": f"Burst{k}", "components": [
            rt((10, 10)),
            {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 1, "rateOverTime": 0,
             "simulationSpace": "UI", "startSpeed": [300, 700], "startSize": [48, 64], "startLifetime": [3, 3],
             "startColor": WHITE, "gravityModifier": 0, "shape": "Circle", "shapeRadius": 20,
             "bursts": [{"time": 0, "count": 10}], "maxParticles": 250, "material": {"mainTexture": COIN}},
            {"type": "ParticleControlScript", "ps": f"Bursts/Burst{k}", "coinsCount": 0, "pTime": 0.6,
             "isNearMiss": False, "chestController": "."}]})
    left, right = -ms.CARD_W / 2 + 48, ms.CARD_W / 2 - 48
    keys = node("Keys", rt((424, 128), (left + 212, row_y)), image(CREAM, look=WELL), pop(0.1), children=[
        node(f"Slot{k}", rt((112, 112), ((k - 1) * 128, 0)), image(INK_FAINT, f"{PICS}/key_slot.png", True, touch=False),
             children=[pic("Key", (112, 112), (0, 0), f"{PICS}/key.png")]) for k in range(3)])
    counter = node("Counter", rt((360, 128), (right - 180, row_y)), image(CREAM, look=WELL), pop(0.1), children=[
        pic("Coin", (80, 80), (-120, 0), COIN), quiet("Amount", "0", 64, (40, 2), INK, 240)])
    prize = node("Prize", rt((ms.CARD_W - 96, 208), (0, prize_y)), image(CREAM, look=WELL), pop(0.15), children=[
        ms.icon("Icon", "key.png", 64, (-356, 4), GRAPE),
        quiet("Caption", "BEST PRIZE", 64, (-308 + 220, 4), GRAPE, 440, "MiddleLeft"),
        rays("Rays", 280, (300, 0)),
        pic("Picture", (176, 176), (300, 0), "textures/skins/icon_charger_star_0.png"),
        node("Coins", rt((280, 176), (280, 0)), active=False, children=[
            pic("Coin", (104, 104), (-72, 0), COIN), quiet("Amount", "2000", 56, (64, 2), INK, 176)])])
    won = node("Won", rt((624, 88), (0, prize_y - 104)), image(MINT, look=PILL | {"sliceScale": 0.55}, touch=False),
               pop(), active=False, children=[quiet("Text", "NEW CHARGER IS YOURS!", 40, (0, 4), WHITE, 600)])
    over = node("KeysOver", rt((520, 72), (0, over_y)), image(INK, look=PILL | {"sliceScale": 0.5}, touch=False),
                pop(), active=False, children=[quiet("Text", "NO KEYS LEFT", 40, (0, 0), WHITE, 520)])
    extra = video_pill("ExtraKeys", (648, 144), (0, extra_y), "+3 KEYS", 64,
                       [bind(".", "OnExtracKeysVideoButtonPress", "ChestController")], active=False,
                       right_icon="key.png")
    leave = no_thanks("NoThanks", (0, leave_y), [bind(".", "NoThanksButton", "ChestController")], active=False)
    # Drawn before the video button, which covers it once the keys are spent.
    hint = quiet("Hint", "TAP A CHEST TO OPEN IT", 40, (0, extra_y + 4), INK_SOFT, 560, None, pop(0.3))
    script = {"type": "ChestController", "_case": [f"Cases/Case{k}" for k in range(9)], "money": CHEST_MONEY,
              "keyContainer": "Keys", "extrakeysVideoButton": "ExtraKeys", "nothanksButton": "NoThanks",
              "keysOverPanel": "KeysOver", "coinParticle": [f"Bursts/Burst{k}" for k in range(9)],
              "bestRewardImage": "Prize/Picture", "targetCoinsPosition": "Counter/Coin", "coins": "Counter/Amount",
              "SpecialItemObj": "Won", "bestCoinsReward": "Prize/Coins", "leaderboardPanel": "/Canvas/LeaderBoard",
              "winPanel": "/Canvas/WinPanel"}
    # The shade is three screens large, so it covers (and keeps presses off) any screen while the
    # frame shrinks to fit.
    shade = node("Shade", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                           "sizeDelta": [2160, 4800]}, image(SHADE, UI + "backdrop.png"))
    return {"root": {"name": "ChestPanel", "components": [rt((1080, 1920)), script, {"type": "UiFit"}],
                     "children": [shade, card("Card", (ms.CARD_W, CHEST_H), (0, 0)),
                                  quiet("Title", "OPEN THE CHEST", 96, (0, title_y), INK, 900, None, pop(0.05)),
                                  counter, keys, prize, won,
                                  node("Cases", rt((3 * TILE_STEP, 3 * TILE_STEP), (0, grid_top - TILE_STEP)),
                                       pop(0.2), children=cases),
                                  hint, over, extra, leave,
                                  node("Bursts", rt((0, 0), stretch=True), children=bursts)]}}


def write(rel, doc):
    ms.write_json(rel, doc)


def main():
    pictures()
    animations()
    write("prefabs/WinHeading.json", win_heading())
    write("prefabs/UnlockMeter.json", unlock_meter())
    write("prefabs/MultiplierBar.json", multiplier_bar())
    write("prefabs/Leaderboard.json", leaderboard())
    write("prefabs/ChestScreen.json", chest_screen())


if __name__ == "__main__":
    main()
