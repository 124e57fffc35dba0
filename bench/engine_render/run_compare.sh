#!/usr/bin/env bash
# Runs the renderer comparison; SFML opens its context on an X display, so without one the
# program runs inside a virtual X server. Our renderer uses SDL's offscreen driver either way.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="${1:-${here}/../../build/release/bench/engine_render/bench_engine_render_compare}"
shift || true
if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
exec xvfb-run -a -s "-screen 0 640x480x24" "$program" "$@"
