#!/usr/bin/env bash
# Builds OWLET and runs every benchmark (they are not part of the tests).
# Extra arguments go to each benchmark, e.g. --benchmark_repetitions=5.
# The machine (CPU, cores, load average) is printed before and after.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BENCH_BUILD_DIR:-$root/build-bench}  # a Release of its own

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOWLET_BUILD_BENCH=ON
cmake --build "$build" -j "$(nproc)"

# The machine and its load go with every figure: a shared machine under load
# gives far less.
machine() {
  local model
  model=$(lscpu 2>/dev/null | sed -n 's/^Model name:[[:space:]]*//p' | head -n 1)
  echo "== machine: ${model:-unknown CPU}, $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
}

machine
status=0
while IFS= read -r bench; do
  echo "== $(basename "$bench")"
  "$bench" "$@" || status=1
done < <(find "$build/bench" -type f -name 'bench_*' -perm -u+x | sort)
machine
exit $status
