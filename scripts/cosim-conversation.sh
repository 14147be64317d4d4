#!/usr/bin/env bash
# Holds whole debugging sessions with the debug kernel in the chip's own
# Verilog and in the virtual Propeller at once, byte for byte as the
# debugger talks (the cog dump after every break included), and prints
# every exchange and where the two chips first differ, if they do.
# usage: scripts/cosim-conversation.sh [SESSION...]   (see cosim_conversation --help)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target cosim_conversation
exec "$build/tests/system/cosim/cosim_conversation" "$@"
