#!/usr/bin/env bash
# Screenshots of both shops and the settings popup, taken by the game: a headless run earns
# coins with the coin videos and buys one skin in each shop, then windowed runs on the same data
# open each screen.  Usage: scripts/shop_screenshots.sh [build/release/apps/ampere/ampere]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/release/apps/ampere/ampere}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$game" --headless --data-dir "$data" --scene Level1 --script assets/levels/shops/buy_both.txt --seed 3 >/dev/null
shot() {  # name script
  xvfb-run -a "$game" --data-dir "$data" --scene Level1 --size 540x960 --script "$2" --screenshot "docs/screenshots/$1" --at 1.5 >/dev/null
}
tmp="$(mktemp)"
printf 'wait 0.5\nclick Canvas/HUD/ShopButtons/PhoneShopButton\n' >"$tmp"; shot phone-shop.png "$tmp"
printf 'wait 0.5\nclick Canvas/HUD/ShopButtons/ChargerShopButton\n' >"$tmp"; shot charger-shop.png "$tmp"
printf 'wait 0.5\nclick Canvas/HUD/ShopButtons/SettingsButton\n' >"$tmp"; shot settings-popup.png "$tmp"
rm -f "$tmp"
