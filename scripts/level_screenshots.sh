#!/bin/sh
# Pictures of the game as a player sees it: the menu, levels while aiming, the win panel and the
# fail panel, taken by the game itself at a set moment of its input script; then the contact
# sheet of every level's start (scripts/contact_sheet).
# Usage: scripts/level_screenshots.sh [build dir] (default build/release)
set -e
cd "$(dirname "$0")/.."
bin="${1:-build/release}/apps/ampere/ampere"
. scripts/screenshot_shot.sh
shot MainMenu /dev/null 0.6 menu.png
shot Level3 scripts/screenshots/aim.txt 1.2 level3-aiming.png
shot Level6 scripts/screenshots/aim.txt 1.2 level6-poles.png
shot Level8 scripts/screenshots/aim.txt 1.2 level8-watermelon.png
shot Level3 assets/levels/Level3.win.txt 6.5 level3-win-panel.png
shot Level3 assets/levels/Level3.lose.txt 4 level3-fail-panel.png
shot Level7 assets/levels/Level7.win.txt 2.2 level7-stage-pad.png
shot Level19 scripts/screenshots/throw-aim.txt 1.0 throw-aiming.png
shot Level23 assets/levels/Level23.win.txt 3.2 slide-power-jump.png
shot Level26 assets/levels/Level26.win.txt 3.0 push-board.png
shot Level28 assets/levels/Level28.win.txt 2.2 flip-bottles.png
shot PropBoard3 scripts/screenshots/props-aim.txt 1.2 props-propboard3.png
shot PropBoard3 assets/levels/PropBoard3.win.txt 4.6 props-propboard3-after.png
scripts/contact_sheet "${1:-build/release}"
