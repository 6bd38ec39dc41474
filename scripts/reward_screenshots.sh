#!/usr/bin/env bash
# Screenshots of the win screen's rewards, taken by the game in the window after headless wins
# have filled the meter: the meter filling with the leaderboard, the multiplier bar, the unlock
# face, and the chest (three keys stored, as two levels' keys would leave them).
#   Usage: scripts/reward_screenshots.sh [game [WxH [directory]]]
#   (defaults: build/release/apps/ampere/ampere, 540x960, docs/screenshots; e.g. 720x960 for 3:4)
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/release/apps/ampere/ampere}"
size="${2:-540x960}"
out="${3:-docs/screenshots}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
wins() {  # data-dir count: headless wins of level 1, each one step of the meter
  for _ in $(seq "$2"); do
    "$game" --headless --data-dir "$1" --scene Level1 --seed 3 --script assets/levels/Level1.win.txt >/dev/null 2>&1
  done
}
shot() {  # data-dir name script at
  cp -r "$1" "$work/shot"
  xvfb-run -a "$game" --data-dir "$work/shot" --scene Level1 --size "$size" --script "$3" \
    --screenshot "$out/$2" --at "$4" >/dev/null 2>&1
  rm -rf "$work/shot"
}
printf 'tap 540 1500\nwait 15\n' >"$work/win.txt"
mkdir -p "$work/three" "$work/six" "$work/keys"
wins "$work/three" 3
shot "$work/three" leaderboard.png "$work/win.txt" 6.0
shot "$work/three" unlock-meter.png "$work/win.txt" 4.7
# The multiplier bar once the leaderboard has closed and its interstitial was skipped.
printf 'tap 540 1500\nwait 8\nclick AdOverlay/Skip\nwait 8\n' >"$work/bar.txt"
shot "$work/three" multiplier-bar.png "$work/bar.txt" 9.5
wins "$work/six" 6
shot "$work/six" unlock-face.png "$work/win.txt" 6.5
# The chest: three keys in the store, then two cases opened.
wins "$work/keys" 1
python3 - "$work/keys/prefs.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs (key, type, ival) VALUES ('Keys', 0, 3)")
db.commit()
PY
printf 'tap 540 1500\nwait 5.5\nclick Canvas/ChestPanel/Cases/Case1/Press\nwait 0.3\nclick Canvas/ChestPanel/Cases/Case5/Press\nwait 6\n' >"$work/chest.txt"
shot "$work/keys" chest.png "$work/chest.txt" 6.9
