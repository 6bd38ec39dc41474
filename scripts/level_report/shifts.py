"""Input scripts as lists of lines, and shifted copies of them: one input moved in time or place.

A script (the ampere program's format) is kept line by line so that a shifted copy differs from
the original only where the shift is: comments and the other inputs stay as written.
"""
from dataclasses import dataclass, field

# Commands that act on the game, and which of them have a place a finger could miss.
INPUTS = {"tap", "down", "move", "up", "drag", "swipe", "key", "click"}
PLACED = {"tap", "down", "move", "drag"}
SCREEN = (1080, 1920)


@dataclass
class Line:
    at: float | None  # the "@T" prefix
    word: str  # the command, or "" for a blank or comment line
    args: list[str] = field(default_factory=list)
    comment: str = ""

    def text(self):
        if not self.word:
            return self.comment
        head = f"@{self.at:.3f} " if self.at is not None else ""
        return head + " ".join([self.word] + self.args)


def parse(text):
    lines = []
    for raw in text.splitlines():
        body = raw.split("#", 1)[0].split()
        if not body:
            lines.append(Line(None, "", comment=raw))
            continue
        at = None
        if body[0].startswith("@"):
            at = float(body[0][1:])
            body = body[1:]
        lines.append(Line(at, body[0], body[1:]))
    return lines


def render(lines):
    return "\n".join(l.text() for l in lines) + "\n"


def inputs(lines):
    """Indexes of the lines that act."""
    return [i for i, l in enumerate(lines) if l.word in INPUTS]


def describe(line):
    return line.text()


def moments(lines):
    """The game time each input starts at, from the waits, the "@T" lines and the drags' own
    durations (the frame or two a tap takes is left out: the same in every copy)."""
    t, out = 0.0, []
    for line in lines:
        if line.at is not None:
            t = max(t, line.at)
        if line.word == "wait":
            t += float(line.args[0])
        elif line.word in INPUTS:
            out.append(t)
            if line.word == "drag":
                t += float(line.args[4])
    return out


def _wait_between(lines, start, stop):
    """The last wait line in lines[start:stop], or None."""
    for i in range(stop - 1, start - 1, -1):
        if lines[i].word == "wait":
            return i
    return None


def shifted_in_time(lines, index, delta, carry=False):
    """A copy with input `index` moved `delta` seconds (later when positive), the inputs after it
    kept where they were, or with `carry` moved along with it (a player who answers what the
    moved input set going). None when the move would pass a neighbouring input or time zero."""
    delta = round(delta, 3)  # scripts are written to the millisecond
    out = [Line(l.at, l.word, list(l.args), l.comment) for l in lines]
    if carry:
        for later in out[index + 1:]:
            if later.at is not None:
                later.at += delta
    acting = inputs(lines)
    k = acting.index(index)
    before = acting[k - 1] + 1 if k > 0 else 0
    after = acting[k + 1] if k + 1 < len(acting) else None
    line = out[index]
    if line.at is not None:
        if line.at + delta < 0:
            return None
        line.at += delta
    else:
        w = _wait_between(out, before, index)
        if w is not None:
            value = float(out[w].args[0]) + delta
            if value < 0:
                return None
            out[w].args[0] = f"{value:.3f}"
        elif delta > 0:
            out.insert(index, Line(None, "wait", [f"{delta:.3f}"]))
            index += 1
            after = after + 1 if after is not None else None
        else:
            return None
    # The next input keeps its moment: the wait before it gives back what this one took.
    if after is not None and out[after].at is None and not carry:
        w = _wait_between(out, index + 1, after)
        if w is None:
            return None
        value = float(out[w].args[0]) - delta
        if value < 0:
            return None
        out[w].args[0] = f"{value:.3f}"
    # Every other input where it was, this one between its neighbours: else the move is one the
    # script cannot make (it would push the next input on, as an "@T" past its time does).
    was, now = moments(lines), moments(out)
    if carry:
        was = [t + delta if i > k else t for i, t in enumerate(was)]
    if any(abs(a - b) > 5e-4 for i, (a, b) in enumerate(zip(was, now)) if i != k):
        return None
    if (k > 0 and now[k] < now[k - 1]) or (k + 1 < len(now) and now[k] > now[k + 1]):
        return None
    if abs(now[k] - (was[k] + delta)) > 5e-4:  # an "@T" before the wait ahead of it ends
        return None
    return out


def shifted_in_place(lines, index, dx, dy, end_only=False):
    """A copy with input `index` pressed (dx, dy) pixels away; for a drag, the whole stroke, or
    with `end_only` its end alone (the aim). None when the point leaves the screen."""
    out = [Line(l.at, l.word, list(l.args), l.comment) for l in lines]
    line = out[index]
    pairs = [0, 2] if line.word == "drag" else [0]
    if end_only:
        pairs = [2]
    for p in pairs:
        x, y = float(line.args[p]) + dx, float(line.args[p + 1]) + dy
        if not (0 <= x < SCREEN[0] and 0 <= y < SCREEN[1]):
            return None
        line.args[p], line.args[p + 1] = f"{x:g}", f"{y:g}"
    return out


def probes(lines):
    """Every way of moving each input: (input index, kind, (axis, sign), maker(amount) -> lines)."""
    out = []
    acting = inputs(lines)
    for i in acting:
        word = lines[i].word
        for sign in (-1, 1):
            out.append((i, "time", ("time", sign), lambda d, i=i, s=sign: shifted_in_time(lines, i, s * d)))
            if i != acting[-1]:
                out.append((i, "time", ("time, the rest along", sign),
                            lambda d, i=i, s=sign: shifted_in_time(lines, i, s * d, carry=True)))
        if word not in PLACED:
            continue
        for axis in ("x", "y"):
            for sign in (-1, 1):
                vx, vy = (sign, 0) if axis == "x" else (0, sign)
                out.append((i, "place", (axis, sign),
                            lambda d, i=i, vx=vx, vy=vy: shifted_in_place(lines, i, vx * d, vy * d)))
                if word == "drag":
                    out.append((i, "place", ("end " + axis, sign),
                                lambda d, i=i, vx=vx, vy=vy: shifted_in_place(lines, i, vx * d, vy * d, True)))
    return out
