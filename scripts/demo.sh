#!/usr/bin/env bash
# Starts the debugger on a virtual Propeller: installs what is missing,
# builds owlet and owlet-sim, makes a working folder with the examples, serves
# one of them on COM6 there with owlet-sim and starts owlet in that folder.
# Choose "Open SourceFile" in the File menu, pick the example, check a row
# (F9) and run (F5); F1 opens the manual. owlet-sim is stopped when owlet
# ends.
#
#   bash scripts/demo.sh [EXAMPLE]     EXAMPLE: a file of examples/, default blink.spin
#
# OWLET_BUILD_DIR and OWLET_DEMO_DIR choose the build and the working folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BUILD_DIR:-$root/build}
work=${OWLET_DEMO_DIR:-${TMPDIR:-/tmp}/owlet-demo}
example=${1:-blink.spin}

case "$example" in
  -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
if [ ! -f "$root/examples/$example" ]; then
  echo "demo: no example '$example' in $root/examples" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: owlet needs a desktop (no DISPLAY is set)" >&2
  exit 2
fi

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target owlet owlet-sim owlet_manual

mkdir -p "$work"
cp "$root"/examples/*.spin "$work"/
# F1 opens the manual from the working folder.
cp "$build/OWLET User's Manual.pdf" "$work"/
cd "$work"
rm -f COM6

"$build/sim/cli/owlet-sim" "$example" &
sim=$!
stop_sim() {
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
}
trap stop_sim EXIT

for _ in $(seq 1 100); do
  [ -e COM6 ] && break
  if ! kill -0 "$sim" 2>/dev/null; then
    echo "demo: owlet-sim did not start" >&2
    exit 1
  fi
  sleep 0.05
done

echo "demo: $example is served on COM6 in $work"
"$build/app/owlet"
