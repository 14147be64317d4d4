#!/usr/bin/env bash
# Installs what is missing, builds OWLET and runs every test.
# The desktop tests need an X display: when none is given, a private Xvfb
# with openbox is started for the run and stopped afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"

if [ -z "${DISPLAY:-}" ]; then
  # shellcheck source=scripts/xvfb.sh
  source "$root/scripts/xvfb.sh"
  # An interrupted run stops its display too.
  trap owlet_stop_xvfb EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  owlet_start_xvfb
fi

cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
