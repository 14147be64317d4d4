#!/usr/bin/env bash
# Compares the virtual Propeller with the chip's own Verilog on many seeded
# random programs (more than the tests run), clock by clock.
# usage: scripts/cosim-sweep.sh [-j N] [cosim_sweep's options] SEEDS [FIRST]
#   -j N, --jobs N  build jobs and programs compared at once (default
#                   $OWLET_JOBS, else every core); the rest goes to
#                   cosim_sweep (see cosim_sweep --help)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BUILD_DIR:-$root/build}
jobs=${OWLET_JOBS:-$(nproc)}

case ${1:-} in
  -j | --jobs)
    [ $# -ge 2 ] || { echo "cosim-sweep.sh: $1 needs a number" >&2; exit 2; }
    jobs=$2
    shift 2 ;;
  -j?* ) jobs=${1#-j}; shift ;;
  --jobs=*) jobs=${1#--jobs=}; shift ;;
esac
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "cosim-sweep.sh: the job count must be a positive number, not '$jobs'" >&2
  exit 2
fi
if [ $# -eq 0 ]; then
  echo "usage: scripts/cosim-sweep.sh [-j N] [cosim_sweep's options] SEEDS [FIRST]" >&2
  exit 2
fi
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target cosim_sweep
exec "$build/tests/system/cosim/cosim_sweep" --jobs "$jobs" "$@"
