#!/usr/bin/env python3
"""Puts the browser build's site together: the page, the game, and the asset package.

    pack_site.py --assets DIR --game-js FILE --page FILE --out DIR

The asset tree is the desktop build's, sized for a download first (web_assets.py); emscripten's
file packager then makes one package of it, fetched by the page with progress, that appears to
the game as /assets.
"""
import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_assets  # noqa: E402

PACKAGER = "/usr/share/emscripten/tools/file_packager.py"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    parser.add_argument("--game-js", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--texts", required=True, help="the folder of the game's text files")
    parser.add_argument("--work", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    sized = os.path.join(args.work, "assets")
    web_assets.make(args.assets, sized, args.texts, os.path.join(args.work, "cache"))
    # Run in the site folder: the package's name goes into the loader as given. Its reminder
    # about -sFORCE_FILESYSTEM is heeded (host/web/CMakeLists.txt) and shown only on failure.
    packed = subprocess.run([sys.executable, PACKAGER, "tangloom-assets.data",
                             "--preload", os.path.abspath(sized) + "@/assets",
                             "--js-output=tangloom-assets.js"],
                            cwd=args.out, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if packed.returncode != 0:
        sys.stderr.write(packed.stderr)
        return packed.returncode
    game = os.path.splitext(args.game_js)[0]
    for suffix in (".js", ".wasm"):
        shutil.copyfile(game + suffix, os.path.join(args.out, "tangloom" + suffix))
    shutil.copyfile(args.page, os.path.join(args.out, "index.html"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
