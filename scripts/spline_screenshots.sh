#!/bin/sh
# Pictures of the spline mechanics in play, taken by the game itself at a set moment of each
# level's winning script: the zigzag wire, the timing bar, the moving charger and the drift.
# Usage: scripts/spline_screenshots.sh [build dir] (default build/release)
set -e
cd "$(dirname "$0")/.."
bin="${1:-build/release}/apps/ampere/ampere"
. scripts/screenshot_shot.sh
shot Level11 assets/levels/Level11.win.txt 3.0 zigzag-wire.png
shot Level12 assets/levels/Level12.win.txt 1.54 timing-bar.png
shot Level15 assets/levels/Level15.win.txt 2.2 moving-charger.png
shot Level16 assets/levels/Level16.win.txt 2.5 drift.png
