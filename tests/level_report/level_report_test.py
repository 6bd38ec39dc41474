"""Shifted copies of a script move one input and keep the others; the curve's rules name each
breach. Run by CTest (level_report_rules)."""
import unittest

from level_report import rules, shifts, tightest


def moments(text):
    return [round(t, 3) for t in shifts.moments(shifts.parse(text))]


class Shifts(unittest.TestCase):
    SCRIPT = "# three taps\ntap 540 1200\nwait 1.5\ntap 540 1200\nwait 1.0\n@4 tap 100 200\nwait 5\n"

    def test_one_input_moves_in_time_and_the_others_keep_their_moments(self):
        lines = shifts.parse(self.SCRIPT)
        second, third = shifts.inputs(lines)[1], shifts.inputs(lines)[2]
        cases = [  # (input, delta, moments after the shift, or None when the move cannot be made)
            (second, 0.3, [0, 1.8, 4]),
            (second, -0.5, [0, 1.0, 4]),
            (second, 1.1, [0, 2.6, 4]),
            (second, 1.6, None),  # the wait after it would end past the next input's "@4"
            (second, -1.6, None),  # before the first input
            (third, -0.4, [0, 1.5, 3.6]),
            (third, -1.5, [0, 1.5, 2.5]),
            (third, -2.0, None),  # "@2" comes before the wait ahead of it ends
            (third, 2.0, [0, 1.5, 6.0]),
            (shifts.inputs(lines)[0], 0.2, [0.2, 1.5, 4]),  # a wait appears before the first
            (shifts.inputs(lines)[0], 0.0078125, [0.008, 1.5, 4]),  # to the millisecond, as written
        ]
        for index, delta, expected in cases:
            with self.subTest(index=index, delta=delta):
                moved = shifts.shifted_in_time(lines, index, delta)
                if expected is None:
                    self.assertIsNone(moved)
                else:
                    self.assertEqual(moments(shifts.render(moved)), expected)
        carried = [  # the later inputs moved along with it: waits and "@T" lines alike
            (second, 0.3, [0, 1.8, 4.3]),
            (second, -0.5, [0, 1.0, 3.5]),
            (shifts.inputs(lines)[0], 0.2, [0.2, 1.7, 4.2]),
            (second, -1.6, None),
        ]
        for index, delta, expected in carried:
            with self.subTest(index=index, delta=delta, carry=True):
                moved = shifts.shifted_in_time(lines, index, delta, carry=True)
                if expected is None:
                    self.assertIsNone(moved)
                else:
                    self.assertEqual(moments(shifts.render(moved)), expected)
        self.assertEqual(moments(shifts.render(lines)), [0, 1.5, 4], "the original is left as it was")
        self.assertIn("# three taps", shifts.render(lines))

    def test_a_drag_moves_whole_or_by_its_end_and_never_off_the_screen(self):
        lines = shifts.parse("drag 540 1500 792 1500 0.5\nwait 5\n")
        self.assertEqual(shifts.shifted_in_place(lines, 0, 10, -20)[0].args[:4], ["550", "1480", "802", "1480"])
        self.assertEqual(shifts.shifted_in_place(lines, 0, 10, 0, end_only=True)[0].args[:4],
                         ["540", "1500", "802", "1500"])
        self.assertIsNone(shifts.shifted_in_place(lines, 0, 300, 0))
        kinds = {(k, axis) for _, k, (axis, _), _ in shifts.probes(lines)}
        self.assertEqual(kinds, {("time", "time"), ("place", "x"), ("place", "y"), ("place", "end x"),
                                 ("place", "end y")}, "a last input has no rest to move along")


class Tightest(unittest.TestCase):
    def test_the_search_finds_the_first_edge_even_where_wins_come_back_further_out(self):
        # A move of d seconds wins inside the window, and again wherever a repeating needle
        # comes back (every 0.16 s, as a timing bar does): the window is the first edge only.
        def outcome(window, period=None):
            def play(text):
                d = shifts.parse(text)[0].at
                inside = d <= window or (period and abs(d - round(d / period) * period) <= window)
                return {"won": bool(inside), "bonus": None, "error": None}
            return play

        make = lambda d: shifts.parse(f"@{d:.3f} tap 540 960\n")
        cases = [  # (play, expected amount, capped)
            (outcome(0.04, period=0.16), 0.04, False),
            (outcome(0.2), 0.2, False),
            (outcome(1.0), tightest.CAPS["time"], True),
        ]
        for play, amount, capped in cases:
            with self.subTest(amount=amount):
                found, at_cap, _ = tightest._search(play, {}, make, "time")
                self.assertAlmostEqual(found, amount, delta=tightest.RESOLUTION["time"])
                self.assertEqual(at_cap, capped)

    def test_game_seconds_read_as_the_players_through_slow_motion(self):
        scales = [{"gameTime": 0.0, "scale": 1.0}, {"gameTime": 2.0, "scale": 0.1}, {"gameTime": 3.0, "scale": 1.0}]
        cases = [  # (start, amount, sign, player's seconds)
            (1.0, 0.5, 1, 0.5),  # before the slow motion: as written
            (2.2, 0.05, 1, 0.5),  # inside it: ten times longer for the player
            (2.2, 0.05, -1, 0.5),
            (1.9, 0.2, 1, 0.1 + 1.0),  # across its start
            (3.1, 0.2, -1, 0.1 + 1.0),  # across its end
            (0.1, 0.5, -1, 0.1),  # never before the start of the run
        ]
        for start, amount, sign, expected in cases:
            with self.subTest(start=start, sign=sign):
                self.assertAlmostEqual(tightest.player_seconds(scales, start, amount, sign), expected)
        self.assertAlmostEqual(tightest.player_seconds([], 5.0, 0.3, 1), 0.3, msg="no changes: real time")


def row(level, position, mechanic, win, time=1.0, place=100.0, intent=None):
    return {"level": level, "position": position, "mechanic": mechanic, "intent": intent,
            "rates": {"60": {"win": win}, "30": {"win": win}},
            "tightest": {"time": time, "timeLine": 2, "place": place, "placeLine": 2}}


class Rules(unittest.TestCase):
    def test_each_breach_is_named_once_and_a_good_curve_has_none(self):
        good = [row("A1", 1, "aim", 0.55, intent="teach"), row("A2", 2, "aim", 0.2, intent="easy"),
                row("Z1", 3, "zig", 0.45), row("A3", 4, "aim", 0.05, intent="hard"), row("Z2", 5, "zig", 0.3)]
        self.assertEqual(rules.breaches(good), [])
        cases = [  # (rows, the level breaching, a word of the breach)
            ([row("A1", 1, "aim", 0.3)], "A1", "under 40%"),
            ([row("A1", 1, "aim", 0.5, place=12)], "A1", "12 px"),
            ([row("A1", 1, "aim", 0.5), row("A2", 2, "aim", 0.7)], "A2", "over 60%"),
            ([row("A1", 1, "aim", 0.5), row("A2", 2, "aim", 0.3, time=0.1)], "A2", "0.10 s"),
            ([row("A1", 1, "aim", 0.5), row("A2", 2, "aim", 0.05), row("A3", 3, "aim", 0.02)], "A3", "bunched"),
            ([row("A1", 1, "aim", 0.5), row("A2", 2, "aim", 0.2, intent="hard"),
              row("A3", 3, "aim", 0.2, intent="easy")], "A3", "easier again"),
            ([dict(row("A1", 1, "aim", 0.5), rates=None)], "A1", "no random-play rates"),
        ]
        for rows, level, word in cases:
            with self.subTest(word=word):
                found = rules.breaches(rows)
                self.assertEqual([b["level"] for b in found], [level], found)
                self.assertIn(word, found[0]["breach"])

    def test_late_levels_may_be_tight_but_a_first_level_never(self):
        late = [row("A1", 1, "aim", 0.5), row("A2", 30, "aim", 0.2, time=0.05, place=5)]
        self.assertEqual(rules.breaches(late), [])
        self.assertEqual(len(rules.breaches([row("R1", 40, "ropes", 0.5, time=0.05)])), 1)


if __name__ == "__main__":
    unittest.main()
