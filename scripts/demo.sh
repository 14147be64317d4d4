#!/usr/bin/env bash
# Starts the debugger on a virtual Propeller, ready to use: installs what is
# missing, builds owlet, owlet-sim and the manual, copies the examples into a
# working folder and serves each of them there on a COM port of its own with
# owlet-sim, the first example once more on the whole virtual chip with the
# real debug kernel, booted from an image, and a whole Spin program on the
# whole chip, hardware/feed_squares.spin compiled by owlet-sim, whose Spin
# code feeds the debugged cog through hub RAM. Then owlet starts in that
# folder with the first example open, on COM6, the port owlet uses unless
# told otherwise: check a row (F9), run (F5), step (F8), stop (F6); F1 opens
# the manual. To debug another example, choose its port (COM > Com Port),
# close the port in use (COM > Com Open/Close) and open the example (File >
# Open SourceFile): the demo prints which example runs on which port. The
# simulators stop when owlet ends.
#
#   bash scripts/demo.sh [EXAMPLE]        EXAMPLE: a file of examples/, default blink.spin
#   bash scripts/demo.sh --serve [EXAMPLE]
#                 only serve the examples from the build as it is (no install,
#                 no build, no debugger) until stopped
#
# OWLET_BUILD_DIR and OWLET_DEMO_DIR choose the build and the working folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BUILD_DIR:-$root/build}
work=${OWLET_DEMO_DIR:-${TMPDIR:-/tmp}/owlet-demo}
sim_program=$build/sim/cli/owlet-sim
build_program=$build/toolchain/cli/owlet-build
first_port=6

serve_only=false
example=blink.spin
for arg in "$@"; do
  case "$arg" in
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --serve) serve_only=true ;;
    -*) echo "demo: unknown option '$arg' (see --help)" >&2; exit 2 ;;
    *) example=$arg ;;
  esac
done
if [ ! -f "$root/examples/$example" ]; then
  echo "demo: no example '$example' in $root/examples" >&2
  exit 2
fi

if ! $serve_only; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "demo: owlet needs a desktop (no DISPLAY is set)" >&2
    exit 2
  fi
  bash "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)" --target owlet owlet-sim owlet-build owlet_manual
fi
if [ ! -x "$sim_program" ]; then
  echo "demo: no owlet-sim in $build (run the demo without --serve to build it)" >&2
  exit 1
fi

mkdir -p "$work"
cp "$root"/examples/*.spin "$work"/
# F1 opens the manual from the working folder.
if [ -f "$build/OWLET User's Manual.pdf" ]; then
  cp "$build/OWLET User's Manual.pdf" "$work"/
fi
cd "$work"

sims=()
stop_sims() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${sims[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_sims EXIT
trap 'exit 143' TERM INT HUP

# serve PORT PROGRAM [OPTIONS...]: owlet-sim runs PROGRAM on COM<PORT>.
# A link left by an earlier run is owlet-sim's to replace; one that a live
# simulator holds is not removed here, so another demo's chip keeps its port.
serve() {
  local port=$1 program=$2
  shift 2
  "$sim_program" --port "$port" "$@" "$program" >"owlet-sim-COM$port.log" 2>&1 &
  sims+=($!)
  # The port is ours once its lock file names this simulator.
  local holder
  for _ in $(seq 1 200); do
    holder=$(head -n 1 "COM$port.lock" 2>/dev/null || true)
    [ -e "COM$port" ] && [ "$holder" = "${sims[-1]}" ] && return 0
    kill -0 "${sims[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  echo "demo: owlet-sim did not start for $program on COM$port:" >&2
  sed 's/^/  /' "owlet-sim-COM$port.log" >&2
  exit 1
}

# The first example on COM6, the others after it in the order of their names.
ports=()
port=$first_port
for file in "$example" $(cd "$root/examples" && ls -- *.spin | grep -vxF -- "$example"); do
  serve "$port" "$file"
  ports+=("COM$port  $file")
  port=$((port + 1))
done

# The whole chip with the real debug kernel, where the toolchain is built:
# the first example once more, booted from an image as a board boots it,
# the kernel's monitor in cog 0 and the example in cog 1. The images start
# at once (--quick-start), not after the booter's second and a half, so
# their ports answer as soon as they are there.
if [ -x "$build_program" ]; then
  image=${example%.spin}.binary
  "$build_program" -o "$image" "$example" >"owlet-build-$image.log" 2>&1
  serve "$port" "$image" --quick-start
  ports+=("COM$port  $example on the whole chip ($image, with the real debug kernel)")
  port=$((port + 1))
fi

# A whole Spin program on the whole chip: compiled with the kernel's
# object; its Spin code in cog 0 feeds the debugged cog numbers to square
# through hub RAM.
if [ -x "$build_program" ]; then
  program=feed_squares.spin
  image=${program%.spin}.binary
  cp "$root/examples/hardware/$program" "$work"/
  "$build_program" --lib "$root/kernel" -o "$image" "$program" >"owlet-build-$image.log" 2>&1
  serve "$port" "$image" --quick-start
  ports+=("COM$port  $program on the whole chip ($image, compiled with its Spin code, which feeds the debugged cog)")
fi

echo "demo: the examples are in $work, each served on its own port:"
printf '  %s\n' "${ports[@]}"
echo "demo: owlet opens $example on COM6. For another example choose its port"
echo "      (COM > Com Port), close the port in use (COM > Com Open/Close), then"
echo "      open the example (File > Open SourceFile). On feed_squares.spin's port"
echo "      Spin feeds the cog: run it (F5) and the LEDs P16..P23 show the squares."

if $serve_only; then
  echo "demo: serving until stopped"
  while true; do sleep 1; done
fi
"$build/app/owlet" "$example"
