#!/usr/bin/env python3
"""Draws the win screen's reward pictures and writes its screens.

Outputs (committed; the build does not run this):
  assets/textures/rewards/  white phone outlines, flags, chest, key, coin and needle pictures
  assets/anim/              the needle's swing, the player card's pulse, the board's closing
  assets/prefabs/           UnlockMeter.json, MultiplierBar.json, Leaderboard.json, ChestScreen.json
Uses the shop script's drawing and screen helpers. Run: python3 scripts/make_rewards.py
"""
import json, math, sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_skins as ms  # noqa: E402
from make_skins import Pic, rt, image, text, shared, bind, node, label  # noqa: E402

ROOT = ms.ROOT
PICS = "textures/rewards"
GOLD, GREEN, WHITE, BLUE, RED = "#FFD23F", "#4CD964", "#FFFFFF", "#3A86FF", "#E63946"
CARD, TILE = "#1E2A4A", "#3A4F80"

# The bar's zones as the code reads them, left to right as painted; the code tests x5 first.
ZONES = [(-69, 69, 5), (-176, 185, 3), (-257, 257, 2)]
BAR_HALF = 300  # the painted bar runs from -300 to 300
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
ROW_STEP = 110
SCROLL_TO = -3628  # where the list comes to rest (the code's constant)
SCROLL_FROM = SCROLL_TO + 660


def rgb(h):
    return ms.hex_rgb(h) + (255,)


# ---------------------------------------------------------------- pictures


def white_outline(icon):
    """The outline of a star phone's picture, in white: the meter's frame around the filling phone."""
    out = Pic(icon.w, icon.h)
    solid = [p[3] > 100 for p in icon.px]
    for y in range(icon.h):
        for x in range(icon.w):
            if not solid[y * icon.w + x]:
                continue
            edge = any(not (0 <= x + dx < icon.w and 0 <= y + dy < icon.h) or not solid[(y + dy) * icon.w + x + dx]
                       for dx in range(-3, 4) for dy in range(-3, 4) if dx * dx + dy * dy <= 9)
            if edge:
                out.put(x, y, (255, 255, 255, 255))
    return out


def flag(direction, colours):
    p = Pic(96, 64)
    n = len(colours)
    for k, c in enumerate(colours):
        if direction == "v":
            p.rect(k * 96 // n, 0, (k + 1) * 96 // n, 64, rgb(c))
        else:
            p.rect(0, k * 64 // n, 96, (k + 1) * 64 // n, rgb(c))
    return p


def coin():
    p = Pic(96, 96)
    p.circle(48, 48, 46, (200, 140, 0, 255))
    p.circle(48, 46, 42, (255, 195, 0, 255))
    p.circle(48, 46, 30, (255, 220, 90, 255))
    p.rect(42, 26, 54, 66, (220, 150, 0, 255), 4)
    return p


def key(filled=True):
    p = Pic(128, 128)
    c = (255, 210, 63, 255) if filled else (255, 255, 255, 70)
    p.circle(40, 64, 28, c)
    p.circle(40, 64, 12, (0, 0, 0, 0))
    for y in range(52, 77):  # the hole
        for x in range(28, 53):
            if (x - 40) ** 2 + (y - 64) ** 2 <= 144:
                p.px[y * 128 + x] = [0, 0, 0, 0]
    p.rect(62, 58, 120, 70, c, 3)
    p.rect(96, 70, 106, 90, c, 2)
    p.rect(110, 70, 120, 84, c, 2)
    return p


def chest(open_=False):
    p = Pic(160, 160)
    wood, dark, band, lock = (176, 104, 44, 255), (120, 66, 24, 255), (255, 200, 60, 255), (255, 236, 150, 255)
    if open_:
        p.rect(14, 70, 146, 146, dark, 14)
        p.rect(24, 78, 136, 110, (40, 24, 10, 255), 8)
        p.rect(14, 18, 146, 56, wood, 14)
        p.rect(14, 110, 146, 146, wood, 14)
        p.rect(70, 110, 90, 146, band, 3)
        return p
    p.rect(14, 30, 146, 90, wood, 22)
    p.rect(14, 84, 146, 146, wood, 12)
    p.rect(14, 84, 146, 92, dark)
    for x0 in (36, 112):
        p.rect(x0, 30, x0 + 12, 146, band, 3)
    p.rect(64, 70, 96, 108, lock, 6)
    p.rect(76, 86, 84, 100, dark, 2)
    return p


def needle():
    p = Pic(64, 96)
    p.poly([(6, 6), (58, 6), (32, 58)], (255, 255, 255, 255))
    p.rect(26, 50, 38, 92, (255, 255, 255, 255), 4)
    return p


def glow():
    p = Pic(128, 128)
    for y in range(128):
        for x in range(128):
            d = math.hypot(x - 64, y - 64) / 64
            if d < 1:
                p.put(x, y, (255, 255, 255, int(200 * (1 - d) ** 2)))
    return p


def pictures():
    for k, name in enumerate(ms.STAR_PHONES):
        white_outline(ms.star_phone_icon(name)).save(ROOT / f"{PICS}/white_phone_{k}.png")
    for k, (d, colours) in enumerate(FLAGS):
        flag(d, colours).save(ROOT / f"{PICS}/flag_{k}.png")
    coin().save(ROOT / f"{PICS}/coin.png")
    key(True).save(ROOT / f"{PICS}/key.png")
    key(False).save(ROOT / f"{PICS}/key_slot.png")
    chest(False).save(ROOT / f"{PICS}/chest_closed.png")
    chest(True).save(ROOT / f"{PICS}/chest_open.png")
    needle().save(ROOT / f"{PICS}/needle.png")
    glow().save(ROOT / f"{PICS}/glow.png")


# ---------------------------------------------------------------- animations


def animations():
    write("anim/needle_swing.clip.json", {"length": 1.6, "loop": True, "curves": [{"property": "position", "keys": [
        {"t": 0, "v": [-280, 77, 0]}, {"t": 0.8, "v": [280, 77, 0]}, {"t": 1.6, "v": [-280, 77, 0]}]}]})
    write("anim/needle_swing.controller.json", {"parameters": [], "states": [
        {"name": "Swing", "clip": "anim/needle_swing.clip.json"}], "transitions": []})
    write("anim/card_pulse.clip.json", {"length": 0.5, "loop": True, "curves": [{"property": "scale", "keys": [
        {"t": 0, "v": [1, 1, 1]}, {"t": 0.25, "v": [1.08, 1.08, 1]}, {"t": 0.5, "v": [1, 1, 1]}]}]})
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


# ---------------------------------------------------------------- screens


def pic(name, size, pos, sprite, color=WHITE, active=True, **extra):
    c = dict(image(color, sprite, True), raycastTarget=False, **extra)
    return node(name, rt(size, pos), c, active=active)


def quiet(name, t, size, pos, color=WHITE, width=900):
    """A label that lets presses through."""
    return node(name, rt((width, size + 30), pos), dict(text(t, size, color), raycastTarget=False))


def unlock_meter():
    icons = [f"textures/skins/icon_phone_star_{k}.png" for k in range(len(ms.STAR_PHONES))]
    whites = [f"{PICS}/white_phone_{k}.png" for k in range(len(ms.STAR_PHONES))]
    fill = node("FillFace", rt((1000, 420)), children=[
        pic("Glow", (440, 440), (0, 25), f"{PICS}/glow.png", "#FFD23F90"),
        pic("Ghost", (380, 380), (0, 25), icons[0], "#FFFFFF2A"),
        pic("Fill", (380, 380), (0, 25), icons[0], fillMethod="Vertical", fillOrigin="Bottom", fillAmount=0),
        pic("Border", (380, 380), (0, 25), whites[0]),
        node("Progress", rt((520, 30), (0, -170)), image("#0B1020"), {"type": "Slider", "minValue": 0, "maxValue": 10,
             "fillRect": "FillFace/Progress/Fill", "interactable": False},
             children=[node("Fill", rt((0, 0), stretch=True), dict(image(GOLD), raycastTarget=False))]),
        quiet("Percent", "0% UNLOCKED", 48, (0, -225), WHITE),
    ])
    rig = {"name": "Rig", "position": [0, 70000, 0], "children": [
        {"name": "Camera", "position": [0, 0.1, -4.4],
         "components": [{"type": "Camera", "fieldOfView": 30, "overUi": True, "clearFlags": "Depth", "depth": 5}]},
        {"name": "Turntable", "components": [{"type": "Animator", "controller": "anim/turntable.controller.json"}],
         "children": [{"name": "Preview", "rotation": [0, 160, 0], "active": False, "components": [
             {"type": "shopObj", "phoneTextures": ms.PHONE_TEXTURES, "phoneSkin": "Rig/Turntable/Preview/Case",
              "starParent": "Rig/Turntable/Preview/Stars"}], "children": ms.phone_model(True)}]}]}
    face = node("UnlockFace", rt((1000, 420)), active=False, children=[
        quiet("Caption", "NEW PHONE UNLOCKED!", 56, (0, 190), GOLD),
        node("Stage", rt((560, 340), (0, -20)), image("#2E3F6B"), {"type": "UiViewport", "camera": "Rig/Camera"}),
        pic("Badge", (130, 130), (330, 60), icons[0]),
        shared("Claim", (600, 150), (0, -970), BLUE, "UNLOCK IT  (AD)", 52, [bind(".", "ClaimItem", "phoneFill")]),
        node("NoThanks", rt((500, 90), (0, -1110)), dict(text("NO, THANKS", 44, "#C8D0E0")),
             *ms.button(bind("/Canvas", "OnNextbuttonPress", "UIManager"))),
    ])
    meter = {"type": "phoneFill", "phoneFiller": "FillFace/Fill", "phoneslider": "FillFace/Progress",
             "unlockPanel": "UnlockFace", "fillPanel": "FillFace", "PercentText": "FillFace/Percent",
             "UnlockedIcons": icons, "UnlockImg": "UnlockFace/Badge", "BorderImage": "FillFace/Border",
             "sO": "Rig/Turntable/Preview", "whitePhones": whites, "BgPhoneSprite": "FillFace/Ghost",
             "unlockedPhoneSprite": "FillFace/Fill"}
    return {"root": {"name": "UnlockMeter", "components": [rt((1000, 420), (0, 440)), meter],
                     "children": [fill, face, rig]}}


def multiplier_bar():
    colours = {5: "#FF4D6D", 3: "#FF9F1C", 2: "#2EC4B6"}
    # Paint the zones from the widest to the narrowest, so each shows where the code finds it.
    paint = [node("Ends", rt((2 * BAR_HALF, 90)), dict(image("#3A4F80"), raycastTarget=False))]
    marks = []
    for lo, hi, m in reversed(ZONES):
        paint.append(node(f"X{m}", rt((hi - lo, 90), ((lo + hi) / 2, 0)), dict(image(colours[m]), raycastTarget=False)))
    # Labels: one per visible stretch.
    edges = sorted({e for lo, hi, _ in ZONES for e in (lo, hi)} | {-BAR_HALF, BAR_HALF})
    for a, b in zip(edges, edges[1:]):
        x = (a + b) / 2
        m = next((m for lo, hi, m in ZONES if lo < x < hi), None)
        if m:
            marks.append(quiet(f"Label{len(marks)}", f"x{m}", 40 if m != 5 else 48, (x, 0), WHITE, max(60, b - a)))
    bar = node("Bar", rt((2 * BAR_HALF, 90), (0, 70)), children=paint + marks + [
        node("Needle", rt((56, 84), (-280, 77)), dict(image(WHITE, f"{PICS}/needle.png", True), raycastTarget=False),
             {"type": "Animator", "controller": "anim/needle_swing.controller.json"})])
    video = shared("VideoButton", (600, 150), (0, -90), GREEN, "+ 1000", 64, [bind(".", "OnVideoButtonPress",
                                                                                   "BarMeter2x3x")],
                   children=[node("Ad", rt((96, 56), (250, 52)), dict(image(RED), raycastTarget=False),
                                  children=[quiet("Text", "AD", 32, (0, 0), WHITE, 96)])])
    plain = node("NoThanks", rt((500, 90), (0, -220)), dict(text("NO, THANKS", 44, "#C8D0E0")),
                 *ms.button(bind(".", "OnNonVideoButtonPress", "BarMeter2x3x")))
    script = {"type": "BarMeter2x3x", "video2xCoins": "VideoButton", "anim": "Bar/Needle", "arrow": "Bar/Needle",
              "zones": [{"from": lo, "to": hi, "multi": m} for lo, hi, m in ZONES]}
    return {"root": {"name": "MultiplierBar", "components": [rt((1000, 330), (0, -530)), script],
                     "children": [bar, video, plain]}}


def leaderboard():
    rows = []
    for i in range(ROWS):
        y = -SCROLL_TO + (9 - i) * ROW_STEP
        rows.append(node(f"Row{i}", rt((860, 100), (0, y)), dict(image("#2E3F6B" if i % 2 else "#34477A"),
                                                                raycastTarget=False), children=[
            quiet("Rank", str(1230 + i), 40, (-360, 0), GOLD, 130),
            pic("Flag", (72, 48), (-250, 0), f"{PICS}/flag_0.png"),
            quiet("Name", "Player", 40, (-40, 0), WHITE, 300),
            pic("Coin", (48, 48), (190, 0), f"{PICS}/coin.png"),
            quiet("Coins", str(52400 - i * 1350), 40, (320, 0), WHITE, 200),
        ]))
    scroll = {"type": "AutoScroll", "playerCard": "Board/Card", "playerCardAnim": "Board/Card",
              "verticalLayout": "Board/Window/List",
              "playerRankLeaderBoardText": "Board/Card/Rank", "playercoinsLeaderBoardText": "Board/Card/Coins",
              "speed": 1, "flagsSprites": [f"{PICS}/flag_{k}.png" for k in range(len(FLAGS))],
              "flagsImages": [f"Board/Window/List/Row{i}/Flag" for i in range(ROWS)],
              "namesText": [f"Board/Window/List/Row{i}/Name" for i in range(ROWS)], "names": NAMES,
              "fillerPanel": "Filler", "leaderBoard": "Board"}
    lst = {"name": "List", "components": [rt((860, 100), (0, SCROLL_FROM)), scroll], "children": rows}
    card = node("Card", rt((900, 116), (0, -40)), image(GREEN),
                {"type": "Animator", "controller": "anim/card_pulse.controller.json"}, children=[
        quiet("Rank", "?", 44, (-360, 0), WHITE, 140),
        pic("Flag", (72, 48), (-250, 0), f"{PICS}/flag_12.png"),
        quiet("Name", "YOU", 44, (-40, 0), WHITE, 300),
        pic("Coin", (52, 52), (190, 0), f"{PICS}/coin.png"),
        quiet("Coins", "?", 44, (320, 0), WHITE, 200)])
    board = node("Board", rt((920, 520)), image(CARD),
                 {"type": "Animator", "controller": "anim/board_done.controller.json"}, children=[
        node("Header", rt((920, 84), (0, 218)), image(GOLD), children=[quiet("Title", "LEADERBOARD", 48, (0, 0),
                                                                              "#1E2A4A")]),
        node("Window", rt((880, 400), (0, -40)), {"type": "RectMask2D"}, children=[lst]), card])
    filler = node("Filler", rt((920, 300)), active=False, children=[
        pic("Glow", (300, 300), (0, 0), f"{PICS}/glow.png", "#FFD23F90"),
        pic("Coin", (150, 150), (-120, 0), f"{PICS}/coin.png"),
        quiet("Amount", "+500", 110, (90, 0), GOLD, 400)])
    return {"root": {"name": "LeaderBoard", "components": [rt((920, 520), (0, -90))], "children": [board, filler]}}


def chest_screen():
    cases, bursts = [], []
    cells = ms.grid(9, 3, 110, 270)
    for k, (x, y) in enumerate(cells):
        cases.append(node(f"Case{k}", rt((240, 240), (x, y)), children=[
            node("Press", rt((240, 240)), image("#4A3A20"),
                 *ms.button(bind(".", "OnCaseButtonPress", "ChestController", k))),
            node("Open", rt((240, 240)), active=False, children=[
                node("Coins", rt((240, 240)), active=False, children=[
                    quiet("Amount", "+0", 50, (0, -78), GOLD, 240),
                    pic("Chest", (200, 200), (0, 20), f"{PICS}/chest_open.png"),
                    pic("Coin", (96, 96), (0, 40), f"{PICS}/coin.png")]),
                node("Access", rt((170, 170), (0, 10)), dict(image(WHITE, None, True), raycastTarget=False),
                     active=False)]),
            pic("Lid", (210, 210), (0, 0), f"{PICS}/chest_closed.png")]))
        bursts.append({"name": f"Burst{k}", "components": [
            rt((10, 10)),
            {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 1, "rateOverTime": 0,
             "simulationSpace": "UI", "startSpeed": [300, 700], "startSize": [40, 56], "startLifetime": [3, 3],
             "startColor": "#FFC300", "gravityModifier": 0, "shape": "Circle", "shapeRadius": 20,
             "bursts": [{"time": 0, "count": 10}], "maxParticles": 250},
            {"type": "ParticleControlScript", "ps": f"Bursts/Burst{k}", "coinsCount": 0, "pTime": 0.6,
             "isNearMiss": False, "chestController": "."}]})
    keys = node("Keys", rt((420, 130), (0, 590)), children=[
        node(f"Slot{k}", rt((120, 120), ((k - 1) * 140, 0)), dict(image(WHITE, f"{PICS}/key_slot.png", True),
                                                                  raycastTarget=False),
             children=[pic("Key", (120, 120), (0, 0), f"{PICS}/key.png")]) for k in range(3)])
    counter = node("Counter", rt((360, 100), (300, 840)), image("#1A1005"), children=[
        pic("Coin", (80, 80), (-120, 0), f"{PICS}/coin.png"), quiet("Amount", "0", 52, (40, 0), WHITE, 240)])
    prize = node("Prize", rt((560, 200), (0, 410)), image("#5A4020"), children=[
        quiet("Caption", "BEST PRIZE", 40, (-120, 50), GOLD, 300),
        pic("Picture", (170, 170), (160, 0), "textures/skins/icon_charger_star_0.png"),
        node("Coins", rt((300, 170), (160, 0)), active=False, children=[
            pic("Coin", (110, 110), (-60, 0), f"{PICS}/coin.png"), quiet("Amount", "2000", 48, (70, 0), GOLD, 180)]),
        quiet("Hint", "OPEN CASES WITH KEYS", 26, (-120, -20), "#F4E3C0", 320)])
    won = node("Won", rt((560, 70), (0, 275)), image(GREEN), active=False,
               children=[quiet("Text", "NEW CHARGER IS YOURS!", 36, (0, 0), WHITE, 560)])
    over = node("KeysOver", rt((520, 64), (0, -580)), image(RED), active=False,
                children=[quiet("Text", "NO KEYS LEFT", 36, (0, 0), WHITE, 520)])
    extra = shared("ExtraKeys", (600, 140), (0, -690), BLUE, "+3 KEYS  (AD)", 56,
                   [bind(".", "OnExtracKeysVideoButtonPress", "ChestController")], active=False)
    leave = node("NoThanks", rt((500, 90), (0, -820)), dict(text("NO, THANKS", 44, "#F4E3C0")),
                 *ms.button(bind(".", "NoThanksButton", "ChestController")), active=False)
    script = {"type": "ChestController", "_case": [f"Cases/Case{k}" for k in range(9)], "money": CHEST_MONEY,
              "keyContainer": "Keys", "extrakeysVideoButton": "ExtraKeys", "nothanksButton": "NoThanks",
              "keysOverPanel": "KeysOver", "coinParticle": [f"Bursts/Burst{k}" for k in range(9)],
              "bestRewardImage": "Prize/Picture", "targetCoinsPosition": "Counter/Coin", "coins": "Counter/Amount",
              "SpecialItemObj": "Won", "bestCoinsReward": "Prize/Coins", "leaderboardPanel": "/Canvas/LeaderBoard",
              "winPanel": "/Canvas/WinPanel"}
    return {"root": {"name": "ChestPanel", "components": [rt((0, 0), stretch=True), image("#2A1A08F2"), script],
                     "children": [quiet("Title", "OPEN THE CHEST", 80, (0, 720), GOLD), counter, keys, prize, won,
                                  node("Cases", rt((900, 820), (0, 0)), children=cases), over, extra, leave,
                                  node("Bursts", rt((0, 0), stretch=True), children=bursts)]}}


def write(rel, doc):
    ms.write_json(rel, doc)


def main():
    pictures()
    animations()
    write("prefabs/UnlockMeter.json", unlock_meter())
    write("prefabs/MultiplierBar.json", multiplier_bar())
    write("prefabs/Leaderboard.json", leaderboard())
    write("prefabs/ChestScreen.json", chest_screen())


if __name__ == "__main__":
    main()
