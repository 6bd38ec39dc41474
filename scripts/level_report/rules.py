"""The difficulty curve's rules over the level list, and every breach of them.

- the first level of each mechanic teaches it: a random win rate of at least 40% and a
  forgiving tightest input (as below);
- after the first level of its mechanic, no level is won by more than 60% of random play;
- before position 30 of the list, no tightest input is under 0.15 s or 20 px;
- hard levels (won by under 10% of random play) are spread: never two in a row;
- later levels get harder in steps: along the list, a mechanic's intended difficulty never
  falls back to an easier tier.
A level without rates or tightest input is a breach too: an unmeasured level is not on the curve.
"""
TEACH_WIN = 0.40
LATER_WIN = 0.60
HARD_WIN = 0.10
EARLY_POSITIONS = 30
MIN_TIME = 0.15
MIN_PLACE = 20.0
TIERS = ["teach", "easy", "medium", "hard"]


def win_range(row):
    """The lowest and highest win rate over the measured frame rates, or None."""
    wins = [c["win"] for c in (row.get("rates") or {}).values()]
    return (min(wins), max(wins)) if wins else None


def _tight_breaches(row, why):
    t = row.get("tightest") or {}
    out = []
    if "time" in t and t["time"] < MIN_TIME:
        out.append(f"{why}: tightest time {t['time']:.2f} s (line {t['timeLine']}) under {MIN_TIME} s")
    if "place" in t and t["place"] < MIN_PLACE:
        out.append(f"{why}: tightest place {t['place']:.0f} px (line {t['placeLine']}) under {MIN_PLACE:.0f} px")
    return out


def breaches(rows, tightest_measured=True):
    """rows: in list order, each {"level", "position", "mechanic", "intent", "rates", "tightest"}."""
    out = []
    seen = {}
    previous_hard = None
    for row in rows:
        level, mech = row["level"], row["mechanic"]
        say = lambda text: out.append({"level": level, "position": row["position"], "breach": text})
        wins = win_range(row)
        if wins is None:
            say("no random-play rates (run scripts/monkey, or scripts/level-report --run)")
        if tightest_measured and "error" in (row.get("tightest") or {}):
            say(row["tightest"]["error"])
        first = mech not in seen
        if first:
            if wins and wins[0] < TEACH_WIN:
                say(f"first {mech} level: won by {wins[0]:.0%} of random play, under {TEACH_WIN:.0%}")
            for text in _tight_breaches(row, f"first {mech} level"):
                say(text)
        elif wins and wins[1] > LATER_WIN:
            say(f"after {seen[mech][0]}, the first {mech} level: won by {wins[1]:.0%}, over {LATER_WIN:.0%}")
        if row["position"] < EARLY_POSITIONS and not first:
            for text in _tight_breaches(row, f"position {row['position']} (before {EARLY_POSITIONS})"):
                say(text)
        hard = wins is not None and wins[1] < HARD_WIN
        if hard and previous_hard == row["position"] - 1:
            say(f"hard ({wins[1]:.0%}) right after another hard level: hard levels bunched")
        if hard:
            previous_hard = row["position"]
        tier = row.get("intent")
        if tier in TIERS and mech in seen and seen[mech][1] in TIERS:
            if TIERS.index(tier) < TIERS.index(seen[mech][1]):
                say(f"intended {tier} after a {seen[mech][1]} {mech} level: the mechanic gets easier again")
        if first or tier in TIERS:
            seen[mech] = (seen[mech][0] if mech in seen else level, tier if tier in TIERS else None)
    return out


# The win rates each intended tier expects of random play: a level measured outside its band is
# noted (not a breach), for the designer to retune it or change the intent.
BANDS = {"teach": (0.40, 1.0), "easy": (0.25, 0.60), "medium": (0.10, 0.35), "hard": (0.0, 0.15)}


def off_intent(rows):
    notes = []
    for row in rows:
        wins, tier = win_range(row), row.get("intent")
        if wins and tier in BANDS:
            lo, hi = BANDS[tier]
            if wins[1] < lo or wins[0] > hi:
                notes.append(f"{row['level']}: intended {tier} ({lo:.0%}-{hi:.0%}), measured "
                             f"{wins[0]:.0%}-{wins[1]:.0%}")
    return notes
