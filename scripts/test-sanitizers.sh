#!/usr/bin/env bash
# The checked run, for before every large change: builds OWLET with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own,
# runs every test there (the desktop tests too, on a private Xvfb when no
# display is given), then gives each libFuzzer harness of tests/fuzz a short
# run on a seed corpus made from the project's fixtures and examples.
#
# usage: scripts/test-sanitizers.sh [-j N] [--display D]  (scripts/run_options.sh)
# The job count bounds every step: the build, the tests and how many
# harnesses run at once.
#
# Environment:
#   OWLET_SANITIZER_BUILD_DIR  the build folder (default build-sanitizers/)
#   OWLET_FUZZ_SECONDS         how long each harness runs (default 10)
#
# Any sanitizer report, failed test or fault a harness finds makes it exit
# non-zero. libFuzzer keeps the input of a fault in
# <build>/fuzz/artifacts/<harness>/; its corpus grows in <build>/fuzz/corpus/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_SANITIZER_BUILD_DIR:-$root/build-sanitizers}
seconds=${OWLET_FUZZ_SECONDS:-10}
# shellcheck source=scripts/run_options.sh
source "$root/scripts/run_options.sh"
owlet_run_options "$@"

bash "$root/scripts/install-deps.sh" sanitizers

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DOWLET_SANITIZE=ON -DOWLET_BUILD_FUZZ=ON -DOWLET_BUILD_BENCH=OFF
cmake --build "$build" -j "$OWLET_JOBS"

# The programs the tests start (owlet, owlet-sim) inherit these. Only the
# system libraries' own leaks are suppressed.
export ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt

# shellcheck source=scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
owlet_desktop_for_run

# These tests serve a program image on the whole virtual chip and talk to the
# real debug kernel in real time. Under the sanitizers the virtual chip runs
# slower than a real one, so the debugger's fixed pauses lapse before the
# kernel's answers are complete; they say nothing about memory there. The
# plain test command (scripts/test.sh) runs them.
realtime='^BuildImage\.TheImageServedOnComSixAnswersAsTheKernel$|^Kernels/RoadTest\..*/Kernel( |$)|^DemoTest\.|^Desktop\.TheTerminalShowsTheProgramsTextAcrossBreaks$'
(cd "$build" && ctest --output-on-failure -j "$OWLET_JOBS" --timeout 1200 -E "$realtime")

# --- The harnesses -----------------------------------------------------------

fuzz=$build/fuzz
sim=$build/sim/cli/owlet-sim

# Bytes given as decimal numbers.
bytes() {
  local b
  for b in "$@"; do printf "\\x$(printf %02x "$b")"; done
}

# One answer of the scripted line: a delay of 0 ms, the length, the file.
answer_file() {
  local n
  n=$(stat -c %s "$1")
  bytes 0 $((n & 255)) $((n >> 8))
  cat "$1"
}

# One answer of the scripted line from bytes given as decimal numbers.
answer() {
  bytes 0 "$#" 0
  bytes "$@"
}

# Seeds for the kernel-answer harness (its input format is described in
# tests/fuzz/kernel_answers_fuzz.cpp): every example's cog and hub as the
# virtual Propeller holds them after a short run, as the answers to the load,
# a step, a run to a breakpoint on row 6 with a pin report on the way, a
# watchpoint there and a hub dump.
make_kernel_seeds() {
  local out=$1 source name cog hub
  local stop=4 run=1 step=2 tick=0 load=8 hubdump=6
  local step_break=(6 127 32 0)              # break report: a step ended
  local break_at_15=(6 127 60 0)             # break report: return address 15, row 6
  local pins=(6 0 0 0 0 0 1 0)               # pin report: P16 high
  mkdir -p "$out"
  for source in "$root"/examples/*.spin; do
    name=$(basename "$source" .spin)
    cog=$fuzz/work/$name.cog
    hub=$fuzz/work/$name.hub
    "$sim" --run 1000 --dump-cog "$cog" --dump-hub "$hub" "$source" >/dev/null
    head -c 512 "$hub" >"$hub.page"
    { bytes 0 0 $load; answer_file "$cog"; answer 16 0 0 0; } >"$out/$name-load"
    { bytes 0 0 $stop; answer_file "$cog"; bytes $step; answer "${step_break[@]}"
      bytes $tick; answer; answer_file "$cog"; } >"$out/$name-step"
    { bytes 64 0 $stop; answer_file "$cog"; bytes $run; answer "${pins[@]}"
      bytes $tick; answer; bytes $tick; answer "${break_at_15[@]}"; answer_file "$cog"; } \
      >"$out/$name-break"
    { bytes 64 64 $stop; answer_file "$cog"; bytes $run; answer
      bytes $tick; answer "${break_at_15[@]}"; answer_file "$cog"; answer "${step_break[@]}"
      bytes $tick; answer; answer_file "$cog"; } >"$out/$name-watch"
    { bytes 0 0 $hubdump 0 0; answer_file "$hub.page"; } >"$out/$name-hub"
  done
}

rm -rf "$fuzz/work" "$fuzz/seeds"
mkdir -p "$fuzz/work" "$fuzz/seeds/spin"
cp "$root"/examples/*.spin "$root"/examples/hardware/*.spin "$root"/kernel/*.spin "$root"/tests/fixtures/*/*.spin \
  "$root"/tests/system/road/road.spin "$fuzz/seeds/spin/"
make_kernel_seeds "$fuzz/seeds/kernel_answers"

# Each harness with its seed folder.
declare -A seeds=(
  [scan_source]=$fuzz/seeds/spin
  [assemble]=$fuzz/seeds/spin
  [expression]=$fuzz/seeds/spin
  [settings]=$root/tests/fuzz/seeds/settings
  [kernel_answers]=$fuzz/seeds/kernel_answers
  [program_image]=$root/tests/fixtures/boot
  [spin_compile]=$fuzz/seeds/spin
  [uart]=$root/tests/fuzz/seeds/uart
  [image_serial]=$root/tests/fuzz/seeds/image_serial
  [loader_conversation]=$root/tests/fuzz/seeds/loader
)

failed=0
# Says how harness $1 ended, its exit status being $2.
report() {
  local name=$1 status=$2
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$name: $(grep -E '^Done [0-9]+ runs' "$fuzz/$name.log" || echo done)"
  else
    failed=1
    echo "fuzz_$name found a fault; its input is in $fuzz/artifacts/$name/:" >&2
    grep -vE '^(#[0-9]|INFO:|MERGE|\s*$)' "$fuzz/$name.log" | tail -n 60 >&2
  fi
}

# Waits for one of the harnesses running ($running: process id -> name) to
# end and reports it.
await_one() {
  local ended status=0
  wait -n -p ended "${!running[@]}" || status=$?
  report "${running[$ended]}" "$status"
  unset "running[$ended]"
}

# The harnesses side by side, no more than the job count at once.
declare -A running=()
for name in $(printf '%s\n' "${!seeds[@]}" | sort); do
  while [ "${#running[@]}" -ge "$OWLET_JOBS" ]; do await_one; done
  mkdir -p "$fuzz/corpus/$name" "$fuzz/artifacts/$name"
  folders=("$fuzz/corpus/$name" "${seeds[$name]}")
  # Inputs that once found a fault are run again every time.
  [ -d "$root/tests/fuzz/crashes/$name" ] && folders+=("$root/tests/fuzz/crashes/$name")
  "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 \
    -artifact_prefix="$fuzz/artifacts/$name/" "${folders[@]}" >"$fuzz/$name.log" 2>&1 &
  running[$!]=$name
done
while [ "${#running[@]}" -gt 0 ]; do await_one; done
exit "$failed"
