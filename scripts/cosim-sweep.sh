#!/usr/bin/env bash
# Compares the virtual Propeller with the chip's own Verilog on many seeded
# random programs (more than the tests run), clock by clock, on every core.
# usage: scripts/cosim-sweep.sh SEEDS [FIRST]   (see cosim_sweep --help)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BUILD_DIR:-$root/build}

if [ $# -eq 0 ]; then
  echo "usage: scripts/cosim-sweep.sh SEEDS [FIRST]" >&2
  exit 2
fi
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target cosim_sweep
exec "$build/tests/system/cosim/cosim_sweep" "$@"
