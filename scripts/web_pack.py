#!/usr/bin/env python3
"""Lays out build/web/ from the built module and the page's sources, as it ships:

    scripts/web_pack.py MODULE_DIR OUT_DIR

- the module (ampere.js, ampere.wasm, ampere.data), the game's font, the manifest and icons;
- index.html and sw.js with the build's name (a hash of every other file) written in, so a
  new build is a new service worker with its own cache;
- beside each compressible file, its gzip copy and, where Debian's brotli is installed, its
  Brotli copy, which scripts/web_server.py serves to browsers that take them.
Prints the build's name and what a first visit transfers.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB = os.path.join(ROOT, "apps", "ampere", "web")
FONT = os.path.join(ROOT, "assets", "fonts", "Comfortaa-Bold.ttf")
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".ttf", ".json")
# What the page loads on a first visit (the service worker then keeps the same files).
SHIPPED = ["ampere.js", "ampere.wasm", "ampere.data", "Comfortaa-Bold.ttf", "manifest.webmanifest",
           "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png",
           "icons/apple-touch-icon-180.png"]


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def fill(template, out, values):
    with open(template, encoding="utf-8") as f:
        text = f.read()
    for key, value in values.items():
        if key not in text:
            sys.exit(f"web_pack: {template} has no {key} to fill in")
        text = text.replace(key, value)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


def compress(path, brotli):
    with open(path, "rb") as f:
        data = f.read()
    packed = gzip.compress(data, 9, mtime=0)
    if len(packed) < len(data):
        with open(path + ".gz", "wb") as f:
            f.write(packed)
    if brotli:
        subprocess.run([brotli, "-q", "11", "-f", "-o", path + ".br", path], check=True)
        if os.path.getsize(path + ".br") >= len(data):
            os.remove(path + ".br")


def sent_size(path):
    """The bytes of the smallest copy the server sends a browser that takes Brotli and gzip."""
    return min(os.path.getsize(p) for p in (path, path + ".br", path + ".gz") if os.path.exists(p))


def main():
    module, out = sys.argv[1], sys.argv[2]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "icons"))
    for name in ("ampere.js", "ampere.wasm", "ampere.data"):
        shutil.copy(os.path.join(module, name), out)
    shutil.copy(FONT, out)
    shutil.copy(FONT.replace(".ttf", ".LICENSE.txt"), out)  # the font's licence travels with it
    shutil.copy(os.path.join(WEB, "manifest.webmanifest"), out)
    for name in os.listdir(os.path.join(WEB, "icons")):
        shutil.copy(os.path.join(WEB, "icons", name), os.path.join(out, "icons"))

    hashes = {name: sha256(os.path.join(out, name)) for name in SHIPPED}
    # The build's name covers every shipped byte: the files and the page's and worker's sources.
    sources = {name: sha256(os.path.join(WEB, name)) for name in ("shell.html", "sw.js")}
    lines = "".join(f"{n} {h}\n" for n, h in sorted({**hashes, **sources}.items()))
    build = hashlib.sha256(lines.encode()).hexdigest()[:16]
    sizes = {name: os.path.getsize(os.path.join(out, name)) for name in ("ampere.wasm", "ampere.data")}
    fill(os.path.join(WEB, "shell.html"), os.path.join(out, "index.html"),
         {"@AMPERE_BUILD@": build, "@AMPERE_SIZES@": json.dumps(sizes)})
    files = {"index.html": "", **hashes}
    fill(os.path.join(WEB, "sw.js"), os.path.join(out, "sw.js"),
         {"@AMPERE_BUILD@": build, "@AMPERE_FILES@": json.dumps(files)})

    brotli = shutil.which("brotli")
    for folder, _, names in os.walk(out):
        for name in names:
            if name.endswith(COMPRESSED):
                compress(os.path.join(folder, name), brotli)
    first_visit = ["index.html", "sw.js"] + SHIPPED
    raw = sum(os.path.getsize(os.path.join(out, n)) for n in first_visit)
    sent = sum(sent_size(os.path.join(out, n)) for n in first_visit)
    how = "Brotli" if brotli else "gzip"
    print(f"web: build {build}: {raw / 1e6:.2f} MB, a first visit transfers {sent / 1e6:.2f} MB ({how})",
          file=sys.stderr)


if __name__ == "__main__":
    main()
