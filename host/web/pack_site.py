#!/usr/bin/env python3
"""Puts the browser build's site together: the page, the game, the assets in three kinds of
bundle, the icons, the web app manifest and the service worker.

    pack_site.py --assets DIR [--music-sources DIR] --catalog app/AssetCatalog.h --game-js FILE
                 --page FILE --worker FILE --work DIR --out DIR

The asset tree is the desktop build's, sized for a download first (web_assets.py; the music is
encoded from the tracks as rendered, --music-sources, the desktop build's assets-src/music). It
is split by the game's own list of names (app/AssetCatalog.h), so that the first frame waits for
as little as it can:
- "first": what the launch scene draws before anything else (its splash) and the texts the
  start-up reads; the game starts once it is there;
- "start": everything else the launch loads before it leaves its splash (the menus' and the
  boards' art, the sheets, the effects, the level file, the font); the launch waits for it;
- one bundle per music track, in the order of the tracks, streamed last: music may start a
  little later than on the desktop.
Every file whose content can change carries a hash of it in its name, so that a host can let the
browser keep it for good; only the page, the service worker, the manifest and the favicon keep
their names and are revalidated on each load.
"""
import argparse
import base64
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_assets  # noqa: E402

SITE_MARK = "var TANGLOOM_SITE = null;"
WORKER_MARK = "var TANGLOOM_VERSION = null, TANGLOOM_FILES = [];"
NAME = "Tangloom"


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(stem, data, extension):
    return f"{stem}.{digest(data)}{extension}"


def catalog_names(header):
    """The catalog's named files: NAME -> [paths], for single names and arrays alike."""
    with open(header, encoding="utf-8") as f:
        text = re.sub(r"//[^\n]*", "", f.read())
    single = dict(re.findall(r"static\s+constexpr\s+Name\s+(k\w+)\s*=\s*\"([^\"]+)\"\s*;", text))
    names = {key: [value] for key, value in single.items()}
    for key, body in re.findall(
            r"static\s+constexpr\s+std::array<\s*Name\s*,\s*\d+\s*>\s+(k\w+)\s*=\s*\{(.*?)\}\s*;",
            text, re.S):
        items = []
        for literal, identifier in re.findall(r"\"([^\"]+)\"|\b(k\w+)\b", body):
            if literal:
                items.append(literal)
            elif identifier in single:
                items.append(single[identifier])
        names[key] = items
    return names


def groups_for(tree, catalog):
    """The tree's files in groups, in the order the page fetches them."""
    names = catalog_names(catalog)
    for needed in ("kLaunchBackground", "kLaunchLogo", "kDictionaries", "kMusic"):
        if not names.get(needed):
            raise SystemExit(f"pack_site: {catalog} names no {needed}; the site cannot be split")
    files = []
    for folder, _, entries in os.walk(tree):
        for entry in entries:
            if not entry.startswith("."):
                files.append(os.path.relpath(os.path.join(folder, entry), tree).replace(os.sep, "/"))
    files.sort()
    present = set(files)
    first = [n for key in ("kLaunchBackground", "kLaunchLogo", "kDictionaries")
             for n in names[key] if n in present]
    tracks = [web_assets.stored_music_name(n) for n in names["kMusic"]]
    music = [n for n in tracks if n in present]
    for missing in set(names["kLaunchBackground"] + names["kLaunchLogo"] + tracks) - present:
        print(f"pack_site: the asset tree has no {missing}")
    start = [n for n in files if n not in first and n not in music]
    groups = [("first", first), ("start", start)]
    groups += [("music-" + os.path.splitext(os.path.basename(n))[0], [n]) for n in music]
    return groups


def write_bundle(tree, name, paths, out):
    data = bytearray()
    entries = []
    for path in paths:
        with open(os.path.join(tree, path), "rb") as f:
            content = f.read()
        entries.append([path, len(data), len(content)])
        data += content
    file_name = hashed_name("assets-" + name, bytes(data), ".bin")
    with open(os.path.join(out, file_name), "wb") as f:
        f.write(data)
    return {"name": name, "url": file_name, "bytes": len(data), "files": entries}


def render_icon(background, logo, size, logo_share, work):
    """A square icon of `size` pixels: the launch splash's middle with its logo, the logo
    `logo_share` of the width (a maskable icon keeps it inside the middle circle)."""
    def uri(path):
        with open(path, "rb") as f:
            return "data:image/png;base64," + base64.b64encode(f.read()).decode()
    width = size * logo_share
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{size}" height="{size}" viewBox="0 0 {size} {size}">'
           f'<image x="0" y="0" width="{size}" height="{size}" preserveAspectRatio="xMidYMid slice" '
           f'xlink:href="{uri(background)}"/>'
           f'<image x="{(size - width) / 2}" y="0" width="{width}" height="{size}" '
           f'preserveAspectRatio="xMidYMid meet" xlink:href="{uri(logo)}"/></svg>')
    source = os.path.join(work, f"icon-{size}-{logo_share}.svg")
    with open(source, "w") as f:
        f.write(svg)
    made = source[:-4] + ".png"
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", made, source], check=True)
    with open(made, "rb") as f:
        return f.read()


def average_colour(picture, work):
    """The picture's mean colour as "#rrggbb": it is drawn 4 x 4 and its pixels averaged."""
    small = os.path.join(work, "average.png")
    subprocess.run(["rsvg-convert", "-w", "4", "-h", "4", "-o", small, "/dev/stdin"], check=True,
                   input=(f'<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><image '
                          f'width="4" height="4" preserveAspectRatio="none" href="data:image/png;'
                          f'base64,{base64.b64encode(open(picture, "rb").read()).decode()}"/>'
                          f'</svg>').encode())
    with open(small, "rb") as f:
        data = f.read()
    width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
    channels = {2: 3, 6: 4}[kind]
    raw, at = b"", 8
    while at < len(data):
        length, chunk = struct.unpack(">I4s", data[at:at + 8])
        if chunk == b"IDAT":
            raw += data[at + 8:at + 8 + length]
        at += 12 + length
    rows, stride, previous, total = zlib.decompress(raw), width * channels, bytearray(width * channels), [0, 0, 0]
    for y in range(height):
        line = rows[y * (stride + 1):(y + 1) * (stride + 1)]
        kind_of_filter, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind_of_filter == 1:
                row[i] = (row[i] + left) & 255
            elif kind_of_filter == 2:
                row[i] = (row[i] + up) & 255
            elif kind_of_filter == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                p = left + up - corner
                near = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                row[i] = (row[i] + near) & 255
        for x in range(width):
            for c in range(3):
                total[c] += row[x * channels + c]
        previous = row
    return "#" + "".join(f"{round(t / (width * height)):02x}" for t in total)


def ico_of(png):
    """A favicon.ico holding one PNG picture (every browser of this century reads that)."""
    width, height = struct.unpack(">II", png[16:24])
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
    return header + entry + png


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    parser.add_argument("--catalog", required=True, help="app/AssetCatalog.h")
    parser.add_argument("--game-js", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--worker", required=True)
    parser.add_argument("--music-sources", help="the folder of the music as rendered (NAME.wav)")
    parser.add_argument("--work", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    os.makedirs(args.work, exist_ok=True)
    sized = os.path.join(args.work, "assets")
    web_assets.make(args.assets, sized, os.path.join(args.work, "cache"), args.music_sources)

    # A fresh folder each time: a file of an earlier build left there would be served as if it
    # belonged to this one.
    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    written = []

    def put(name, data):
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
        written.append(name)
        return name

    game = os.path.splitext(args.game_js)[0]
    with open(game + ".wasm", "rb") as f:
        binary = f.read()
    wasm = put(hashed_name("tangloom", binary, ".wasm"), binary)
    with open(game + ".js", "rb") as f:
        code = f.read()
    script = put(hashed_name("tangloom", code, ".js"), code)

    groups = []
    for name, paths in groups_for(sized, args.catalog):
        group = write_bundle(sized, name, paths, args.out)
        written.append(group["url"])
        groups.append(group)

    icons_work = os.path.join(args.work, "icons")
    os.makedirs(icons_work, exist_ok=True)
    # From the desktop's pictures: the package's launch background is a JPEG.
    background = os.path.join(args.assets, "textures", "launch_background.png")
    logo = os.path.join(args.assets, "textures", "launch_logo.png")
    icons = []
    for size, share, purpose in ((192, 0.86, "any"), (512, 0.86, "any"), (512, 0.62, "maskable")):
        png = render_icon(background, logo, size, share, icons_work)
        stem = f"icon-{size}" + ("-maskable" if purpose == "maskable" else "")
        icons.append({"src": put(hashed_name(stem, png, ".png"), png), "sizes": f"{size}x{size}",
                      "type": "image/png", "purpose": purpose})
    small = render_icon(background, logo, 48, 0.9, icons_work)
    put("favicon.ico", ico_of(small))
    touch = render_icon(background, logo, 180, 0.86, icons_work)
    put("apple-touch-icon.png", touch)

    # The installed game's window opens in the splash's own colour.
    colour = average_colour(background, icons_work)
    manifest = {
        "name": NAME, "short_name": NAME, "description": "A line puzzle: pull the lines into the goal figure.",
        "start_url": "./", "scope": "./", "id": "./", "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"], "orientation": "portrait",
        "theme_color": colour, "background_color": colour, "icons": icons,
    }
    put("manifest.webmanifest", json.dumps(manifest, indent=1).encode())

    site = {"game": {"js": script, "wasm": wasm}, "root": "/assets", "groups": groups,
            "worker": "sw.js"}
    with open(args.page, encoding="utf-8") as f:
        page = f.read()
    if SITE_MARK not in page:
        raise SystemExit(f"pack_site: {args.page} has no line '{SITE_MARK}'")
    page = page.replace(SITE_MARK, "var TANGLOOM_SITE = " + json.dumps(site, separators=(",", ":")) + ";")
    put("index.html", page.encode())

    # The service worker keeps exactly this build: the page (under "./") and every file above.
    # Its text changes with any of them, which is how the browser learns of a new build.
    kept = ["./"] + [n for n in written if n != "index.html"]
    version = digest(json.dumps(sorted(kept) + [page]).encode())
    with open(args.worker, encoding="utf-8") as f:
        worker = f.read()
    if WORKER_MARK not in worker:
        raise SystemExit(f"pack_site: {args.worker} has no line '{WORKER_MARK}'")
    worker = worker.replace(WORKER_MARK, f"var TANGLOOM_VERSION = {json.dumps(version)}, "
                                         f"TANGLOOM_FILES = {json.dumps(kept)};")
    put("sw.js", worker.encode())
    return 0


if __name__ == "__main__":
    sys.exit(main())
