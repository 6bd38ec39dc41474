#!/usr/bin/env bash
# The cues that must not rest on colour alone, as players with deuteranopia, protanopia and
# tritanopia see them: the timing bar's band, the basket's plus and minus gates, the aimed path
# on a miss and on a hit. Each sheet in docs/screenshots/ shows the screen and the three
# simulations (scripts/colour_vision.py).
#   scripts/colour_vision_screenshots.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release}/apps/ampere/ampere"
. scripts/screenshot_shot.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 0.5\ndown 540 1500\nmove 600 1200\nwait 0.3\n' >"$work/miss.txt"
printf 'wait 0.5\ndown 540 1500\nmove 540 1200\nwait 0.3\n' >"$work/hit.txt"
out_keep=$out
out=$work
shot Level12 assets/levels/Level12.win.txt 1.54 timing-bar.png
shot BasketLevel2 assets/levels/BasketLevel2.win.txt 1.0 gate-labels.png
shot Level1 "$work/miss.txt" 1.0 aim-miss.png
shot Level1 "$work/hit.txt" 1.0 aim-hit.png
out=$out_keep
scripts/colour_vision.py "$work/timing-bar.png" "$out/timing-bar-colour-vision.png"
scripts/colour_vision.py "$work/gate-labels.png" "$out/gate-labels-colour-vision.png"
scripts/colour_vision.py "$work/aim-miss.png" "$out/aim-miss-colour-vision.png"
scripts/colour_vision.py "$work/aim-hit.png" "$out/aim-hit-colour-vision.png"
