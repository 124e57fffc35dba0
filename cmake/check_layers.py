#!/usr/bin/env python3
"""Fails when a source file includes a file of a layer above its own.

The layers are those of the build (cmake/Game.cmake, docs/architecture.md). Every .cpp and .h of
the project's own code must belong to exactly one layer, so a new folder cannot slip past the
check unplaced. Includes are written from the source root ("engine/Node.h"); one that names no
file of the tree (a system header, a generated file) is not a layer's concern, except that the
pure rules may not include the engine's libraries either.

Usage: check_layers.py SOURCE_ROOT    (exit status 1 and one line per fault when any is found)
"""

import pathlib
import re
import sys

# name, the paths it holds (folder prefixes or files, most specific first wins), the layers it
# may include besides itself. A layer may include every layer its allowed ones may include.
LAYERS = [
    ("engine", ["engine/"], []),
    ("rules", ["core/"], []),
    ("services", ["app/", "state/", "audio/", "widgets/", "host/"], ["engine", "rules"]),
    ("level", ["core/board/", "ingame/"], ["services"]),
    ("dialogs", ["dialogs/"], ["level"]),
    ("menus", ["menus/", "app/AppDelegate.h", "app/AppDelegate.cpp"], ["dialogs"]),
    ("hosts", ["host/desktop/", "host/web/", "host/phone/"], ["menus"]),
    ("tools", ["tools/"], ["hosts"]),
    ("fuzz", ["fuzz/"], ["engine", "rules"]),
    ("tests", ["tests/", "bench/"], ["tools", "fuzz"]),
]
# Folders that hold no code of a layer.
IGNORED = ["build/", "tests/fixtures/", "assets-src/", "deps/", "docs/", "cmake/"]
# The pure rules use no engine type: not the engine's headers, nor the libraries it wraps.
RULES_FORBIDDEN_SYSTEM = re.compile(r"^(SDL2?/|SDL[_.]|box2d/|epoxy/|GLES|GL/|EGL/|AL/)")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer_of(path):
    """The layer holding `path` (relative, with '/'), or None."""
    best = None
    for name, prefixes, _ in LAYERS:
        for prefix in prefixes:
            if path == prefix or (prefix.endswith("/") and path.startswith(prefix)):
                if best is None or len(prefix) > len(best[1]):
                    best = (name, prefix)
    return best[0] if best else None


def reachable():
    """For every layer, the layers it may include (itself and everything below)."""
    allowed = {name: set(below) for name, _, below in LAYERS}
    changed = True
    while changed:
        changed = False
        for name in allowed:
            grown = set(allowed[name])
            for below in allowed[name]:
                grown |= allowed[below]
            if grown != allowed[name]:
                allowed[name] = grown
                changed = True
    for name in allowed:
        allowed[name].add(name)
    return allowed


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1]).resolve()
    allowed = reachable()
    faults = []
    checked = 0
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".cpp", ".h") or not file.is_file():
            continue
        relative = file.relative_to(root).as_posix()
        if any(relative.startswith(folder) for folder in IGNORED):
            continue
        layer = layer_of(relative)
        if layer is None:
            faults.append(f"{relative}: belongs to no layer (cmake/check_layers.py, LAYERS)")
            continue
        checked += 1
        text = file.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            if kind == "<":
                if layer == "rules" and RULES_FORBIDDEN_SYSTEM.match(name):
                    faults.append(f"{relative}:{number}: <{name}>: the pure rules use no "
                                  "engine library")
                continue
            if not (root / name).is_file():
                continue  # beside the file, generated, or a test's own helper
            target = layer_of(name)
            if target is None or target in allowed[layer]:
                continue
            faults.append(f'{relative}:{number}: "{name}": the {layer} layer may not include '
                          f"the {target} layer")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layers; see docs/architecture.md")
        return 1
    print(f"{checked} files, every include within its layer or below")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
