#!/usr/bin/env python3
"""check_contraction.py COMPILE_COMMANDS SOURCE_DIR

Passes when every compile of the project's own sources in a build tree ends up with
floating-point contraction off and no fast-math: a target or a flag added later that lets the
compiler fuse a multiply and an add would make the rules answer differently on ARM.
"""
import json
import os
import shlex
import sys

commands_file, source_dir = sys.argv[1], os.path.realpath(sys.argv[2])
with open(commands_file, encoding="utf-8") as f:
    entries = json.load(f)

checked, faults = 0, []
for entry in entries:
    source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if not source.startswith(source_dir + os.sep):
        continue  # a dependency's own build, not ours
    words = entry.get("arguments") or shlex.split(entry["command"])
    contract = [w for w in words if w.startswith("-ffp-contract=")]
    fast = [w for w in words if w in ("-ffast-math", "-Ofast", "-funsafe-math-optimizations")]
    checked += 1
    if not contract or contract[-1] != "-ffp-contract=off" or fast:
        faults.append(f"{os.path.relpath(source, source_dir)}: {' '.join(contract + fast) or 'no -ffp-contract'}")

if faults:
    print(f"{len(faults)} of {checked} compiles may fuse a multiply and an add:")
    print("\n".join(faults[:40]))
    sys.exit(1)
if checked == 0:
    print(f"{commands_file} names no source of {source_dir}")
    sys.exit(1)
print(f"all {checked} compiles keep contraction off")
