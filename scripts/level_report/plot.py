"""The curve as a picture: random win rate by position in the list, coloured by mechanic."""
from . import rules


def draw(rows, path):
    try:
        import matplotlib
    except ImportError:
        raise SystemExit("level-report: drawing the curve needs Debian's python3-matplotlib (scripts/setup "
                         "installs it) and /usr/bin/python3")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    mechanics = []
    for r in rows:
        if r["mechanic"] not in mechanics:
            mechanics.append(r["mechanic"])
    palette = plt.get_cmap("tab20")
    # tab20 comes in light/dark pairs: the dark ones first, so neighbours in the legend differ.
    order = list(range(0, 20, 2)) + list(range(1, 20, 2))
    colour = {m: palette(order[i % 20]) for i, m in enumerate(mechanics)}
    fig, ax = plt.subplots(figsize=(16, 6.5), dpi=100)
    ax.axhspan(rules.TEACH_WIN, 1.0, color="#e8f5e9", zorder=0)
    ax.axhline(rules.LATER_WIN, color="#c62828", linestyle="--", linewidth=1, label="later levels at most 60%")
    ax.axhline(rules.TEACH_WIN, color="#2e7d32", linestyle=":", linewidth=1, label="a first level at least 40%")
    ax.axvline(rules.EARLY_POSITIONS - 0.5, color="#888888", linewidth=1)
    ax.text(rules.EARLY_POSITIONS - 0.3, 0.97, "position 30", color="#666666", va="top")
    xs = [r["position"] for r in rows]
    ax.plot(xs, [_win(r) for r in rows], color="#bbbbbb", linewidth=1, zorder=1)
    seen = set()
    for r in rows:
        w = _win(r)
        if w is None:
            continue
        first = r["mechanic"] not in seen
        seen.add(r["mechanic"])
        ax.scatter([r["position"]], [w], s=140 if first else 70, color=colour[r["mechanic"]],
                   edgecolors="black" if first else "#555555", linewidths=1.2 if first else 0.6,
                   marker="D" if first else "o", zorder=3,
                   label=r["mechanic"] if first else None)
    ax.set_xticks(xs)
    ax.set_xticklabels([r["level"] for r in rows], rotation=70, fontsize=8)
    ax.set_xlim(0.3, max(xs, default=1) + 0.7)
    ax.set_ylim(0, 1.0)
    ax.set_ylabel("won by random play (mean of 30 and 60 fps)")
    ax.set_title("Difficulty curve: a diamond is the first level of its mechanic")
    ax.yaxis.set_major_formatter(matplotlib.ticker.PercentFormatter(1.0))
    ax.legend(loc="upper right", fontsize=8, ncol=3)
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def _win(row):
    wins = [c["win"] for c in (row.get("rates") or {}).values()]
    return sum(wins) / len(wins) if wins else None
