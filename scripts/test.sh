#!/usr/bin/env bash
# Installs what is missing, builds OWLET and runs every test.
# usage: scripts/test.sh [-j N] [--display D]   (scripts/run_options.sh)
# The desktop tests need an X display: when none is given, a private Xvfb
# with openbox is started for the run and stopped afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BUILD_DIR:-$root/build}
# shellcheck source=scripts/run_options.sh
source "$root/scripts/run_options.sh"
owlet_run_options "$@"

bash "$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$OWLET_JOBS"

# shellcheck source=scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
owlet_desktop_for_run

cd "$build"
ctest --output-on-failure -j "$OWLET_JOBS" --timeout 600
