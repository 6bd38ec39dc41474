# Sourced by the screenshot scripts: `shot SCENE SCRIPT SECONDS FILE` opens the scene in a
# 1080x1920 window under a virtual X server, plays the script and saves what the window shows at
# that moment of game time into docs/screenshots/FILE, from a fresh data directory.
# Expects $bin (the game) to be set; creates docs/screenshots.
out=docs/screenshots
mkdir -p "$out"
shot() {  # scene script seconds file
  data=$(mktemp -d)
  xvfb-run -a -s "-screen 0 1280x2048x24" "$bin" --size 1080x1920 --data-dir "$data" --scene "$1" \
    --script "$2" --screenshot "$out/$4" --at "$3" >/dev/null 2>&1
  rm -rf "$data"
}
