#!/bin/sh
# Pictures of the ball and rope puzzles as a player sees them, one per mechanic, taken by the game
# itself at a set moment of each level's own script.
# Usage: scripts/puzzle_screenshots.sh [build dir] (default build/release)
set -e
cd "$(dirname "$0")/.."
bin="${1:-build/release}/apps/ampere/ampere"
. scripts/screenshot_shot.sh
shot BallMaze1 assets/levels/BallMaze1.win.txt 1.9 ball-maze-stack.png
shot TurnMaze2 assets/levels/TurnMaze2.win.txt 1.9 rotating-maze-gates.png
shot TurnMaze1 assets/levels/TurnMaze1.win.txt 2.1 basket-filling.png
shot PinPull2 assets/levels/PinPull2.win.txt 3.9 pull-the-pin-colours.png
shot PinOverload1 assets/levels/PinOverload1.win.txt 1.0 overloaded-phone.png
shot PinOverload1 assets/levels/PinOverload1.lose.txt 3.4 overloaded-phone-blast.png
shot BasketLevel2 assets/levels/BasketLevel2.win.txt 2.0 basket-many-balls.png
shot BasketLevel2 assets/levels/BasketLevel2.win.txt 1.0 gate-labels.png
shot PinPull3 assets/levels/PinPull3.win.txt 1.3 pin-enemy.png
shot RopeCut3 assets/levels/RopeCut3.win.txt 1.05 rope-cut-three-phones.png
shot RopeCut2 assets/levels/RopeCut2.win.txt 2.0 rope-cut-swing.png
