#!/usr/bin/env bash
# Screenshot of the HUD as the shield group sees it: the shield offer on the right, the shop
# buttons beside settings, and ten progress markers. The level does not run the shield group, so
# the picture is taken from a copy of the assets with that group's objects switched on.
#   Usage: scripts/ab_screenshot.sh [build/release/apps/ampere/ampere]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/release/apps/ampere/ampere}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r assets "$work/assets"
python3 - "$work/assets/prefabs" <<'PY'
import json, sys
from pathlib import Path
prefabs = Path(sys.argv[1])
def edit(name, change):
    path = prefabs / name
    doc = json.loads(path.read_text())
    change(doc["root"])
    path.write_text(json.dumps(doc, indent=1))
def child(node, name):
    return next(c for c in node.get("children", []) if c.get("name") == name)
def show_shield(root):
    child(child(root, "HUD"), "Shield")["active"] = True
def swap_shops(on):
    def change(root):
        for name in ("PhoneShopButton", "ChargerShopButton"):
            child(root, name)["active"] = on
    return change
edit("LevelCanvas.json", show_shield)
edit("ShopButtons.json", swap_shops(False))
edit("ShieldShopButtons.json", swap_shops(True))
PY
printf '{"remote": {"pool_mechanic": 1}, "readyDelaySeconds": 0}\n' >"$work/sdk.json"
xvfb-run -a "$game" --assets "$work/assets" --data-dir "$work/data" --scene Level1 --size 540x960 \
  --sdk-config "$work/sdk.json" --screenshot docs/screenshots/ab-shield-group-hud.png --at 1.5 >/dev/null
