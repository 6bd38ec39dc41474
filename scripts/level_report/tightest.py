"""The tightest input of a level: how far each input of its winning script can move, in time
(seconds) and place (pixels), and still win. One binary search per input and direction; the
searches of all levels share a pool of runs. An input's figure on an axis is half the window of
moves that win (the mean of its two directions); the level's is the smallest over its inputs.

A search first tries the largest move it measures (the cap): most directions of most inputs do
not matter (a zigzag tap's place, an aim's moment) and cost one run. Otherwise it halves the
interval between a move that wins and one that does not, down to the resolution. It assumes
that a move which wins keeps winning when made smaller; a level that wins again further out
still reports the first edge.
"""
from concurrent.futures import ThreadPoolExecutor

from . import replay, shifts

CAPS = {"time": 0.5, "place": 120.0}  # the largest move measured: a figure at the cap means "at least"
RESOLUTION = {"time": 0.01, "place": 2.0}


def _search(play, baseline, make, kind):
    cap, step = CAPS[kind], RESOLUTION[kind]
    good, bad = 0.0, cap
    lines = make(cap)
    # A move the script cannot make (before the start, past a neighbouring input, off the screen)
    # is no miss of the player's: the range ends there, and a win at its end is "at least".
    while lines is None and bad > step:
        bad /= 2
        lines = make(bad)
    if lines is None:
        return None
    if replay.wins_like(play(shifts.render(lines)), baseline):
        return bad, True
    while bad - good > step:
        mid = (good + bad) / 2
        lines = make(mid)
        if lines is not None and replay.wins_like(play(shifts.render(lines)), baseline):
            good = mid
        else:
            bad = mid
    return good, False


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
            for (l, index, kind, (axis, sign), future) in tasks:
                if l == level and (found := future.result()) is not None:
                    sides.setdefault((index, kind, axis), {})[sign] = found
            per_input = {}
            for (index, kind, axis), by_sign in sorted(sides.items()):
                # Half the window of moves that win around the script's input: a script written
                # at the window's edge measures as one at its middle. One side alone (the first
                # input cannot come earlier) stands for itself.
                amounts = [a for a, _ in by_sign.values()]
                half = sum(amounts) / len(amounts)
                capped = any(c for _, c in by_sign.values())
                entry = per_input.setdefault(index, {"line": index + 1, "command": shifts.describe(scripts[level][index])})
                if kind not in entry or half < entry[kind]:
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
