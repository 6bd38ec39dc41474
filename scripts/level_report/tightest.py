"""The tightest input of a level: how far each input of its winning script can move, in time
(the player's seconds) and place (pixels), and still win. One search per input and direction;
the searches of all levels share a pool of runs. An input's figure on an axis is half the window
of moves that win (the mean of its two directions); the level's is the smallest over its inputs.

A moment is moved two ways, the later inputs kept where they are or moved along with it, and
counts as the looser of the two: a tap that starts a timing bar may come late if the stop comes
as late after it.

A search tries the largest move it measures (the cap), then halves it down to the resolution:
most directions of most inputs do not matter (a zigzag tap's place, an aim's moment) and win at
every step. The smallest step that does not win bounds the window; between it and the next
smaller step, which wins, halving finds the edge. Stepping down from the cap (rather than trusting a win at
the cap) keeps a window that wins again further out, as a timing bar's needle that comes round
every few tenths of a second, from reading as wide open.

Scripts count game time, which the aim and the timing bar slow down: a move is turned into the
player's seconds with the time-scale changes the baseline run reported.
"""
from concurrent.futures import ThreadPoolExecutor

from . import replay, shifts

CAPS = {"time": 0.5, "place": 120.0}  # the largest move measured: a figure at the cap means "at least"
RESOLUTION = {"time": 0.01, "place": 2.0}


def _search(play, baseline, make, kind):
    """(amount, capped, the time-scale changes of the run at that amount) in the script's units,
    or None when no move can be made."""
    cap, step = CAPS[kind], RESOLUTION[kind]
    bad = cap
    lines = make(cap)
    # A move the script cannot make (before the start, past a neighbouring input, off the screen)
    # is no miss of the player's: the range ends there, and a win at its end is "at least".
    while lines is None and bad > step:
        bad /= 2
        lines = make(bad)
    if lines is None:
        return None
    top = bad
    scales = {0.0: baseline.get("timeScale")}  # amount -> the winning run's time-scale changes

    def wins(amount):
        lines = make(amount)
        if lines is None:
            return False
        result = play(shifts.render(lines))
        if not replay.wins_like(result, baseline):
            return False
        scales[amount] = result.get("timeScale")
        return True

    # Step down from the top to the resolution: the smallest step that loses bounds the window,
    # and the step below it (or no move) wins.
    probe, lost = top, None
    while probe >= step:
        if not wins(probe):
            lost = probe
        probe /= 2
    if lost is None:
        return top, True, scales[top]
    good, bad = (lost / 2 if lost / 2 >= step else 0.0), lost
    while bad - good > step:
        mid = (good + bad) / 2
        if wins(mid):
            good = mid
        else:
            bad = mid
    return good, False, scales[good]


def player_seconds(scales, start, amount, sign):
    """Game seconds `amount` before (sign -1) or after (+1) game time `start`, in the player's
    seconds: each stretch divided by the time scale in force then. `scales` is the report's
    [{"gameTime": t, "scale": s}, ...]; none means real time."""
    lo, hi = (start - amount, start) if sign < 0 else (start, start + amount)
    lo = max(lo, 0.0)
    changes = sorted((c["gameTime"], c["scale"]) for c in scales or [])
    if not changes or changes[0][0] > 0:
        changes.insert(0, (0.0, 1.0))
    total = 0.0
    for i, (t, scale) in enumerate(changes):
        end = changes[i + 1][0] if i + 1 < len(changes) else float("inf")
        a, b = max(lo, t), min(hi, end)
        if b > a:
            total += (b - a) / max(scale, 1e-3)
    return total


def measure(levels, binary, assets, jobs):
    """For each level name, {"baseline": ..., "inputs": [...], "time": s, "place": px} or an
    "error" when its winning script does not win unshifted."""
    scripts = {}
    for level in levels:
        with open(f"{assets}/levels/{level}.win.txt") as f:
            scripts[level] = shifts.parse(f.read())

    def play_on(level):
        return lambda text: replay.play(binary, assets, level, text)

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        baselines = dict(zip(levels, pool.map(lambda l: play_on(l)(shifts.render(scripts[l])), levels)))
        tasks = []
        for level in levels:
            if not replay.wins_like(baselines[level], {}):
                continue
            for index, kind, direction, make in shifts.probes(scripts[level]):
                tasks.append((level, index, kind, direction,
                              pool.submit(_search, play_on(level), baselines[level], make, kind)))
        out = {}
        for level in levels:
            if not replay.wins_like(baselines[level], {}):
                err = baselines[level]["error"] or "does not win"
                out[level] = {"error": f"{level}.win.txt unshifted: {err}"}
                continue
            sides = {}  # (input, kind, axis) -> {sign: (amount, capped)}
            moments = shifts.moments(scripts[level])
            acting = shifts.inputs(scripts[level])
            for (l, index, kind, (axis, sign), future) in tasks:
                if l == level and (found := future.result()) is not None:
                    amount, capped, scales = found
                    if kind == "time":
                        # Read in the run at the window's edge: moving a tap that ends a slow
                        # motion later makes the slow motion last longer.
                        amount = player_seconds(scales, moments[acting.index(index)], amount, sign)
                    sides.setdefault((index, kind, axis), {})[sign] = (amount, capped)
            per_input = {}
            for (index, kind, axis), by_sign in sorted(sides.items()):
                # Half the window of moves that win around the script's input: a script written
                # at the window's edge measures as one at its middle. One side alone (the first
                # input cannot come earlier) stands for itself.
                amounts = [a for a, _ in by_sign.values()]
                half = sum(amounts) / len(amounts)
                capped = any(c for _, c in by_sign.values())
                entry = per_input.setdefault(index, {"line": index + 1, "command": shifts.describe(scripts[level][index])})
                # An input's place is as tight as its tightest axis; its moment counts as loose
                # as the looser reading: the rest kept where it was, or the rest moved along (the
                # player answers what the input set going, as a bar's needle after its start).
                if kind not in entry or (half > entry[kind] if kind == "time" else half < entry[kind]):
                    entry[kind] = round(half, 3)
                    entry[kind + "Capped"] = capped
                    entry[kind + "Axis"] = axis
            rows = [per_input[i] for i in sorted(per_input)]
            result = {"inputs": rows}
            for kind in ("time", "place"):
                measured = [r for r in rows if kind in r]
                if measured:
                    tight = min(measured, key=lambda r: r[kind])
                    result[kind] = tight[kind]
                    result[kind + "Capped"] = tight[kind + "Capped"]
                    result[kind + "Line"] = tight["line"]
            out[level] = result
        return out
