#!/usr/bin/env bash
# Builds OWLET and runs every benchmark (they are not part of the tests).
# Extra arguments go to each benchmark, e.g. --benchmark_repetitions=5.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BENCH_BUILD_DIR:-$root/build-bench}  # a Release of its own

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOWLET_BUILD_BENCH=ON
cmake --build "$build" -j "$(nproc)"

status=0
while IFS= read -r bench; do
  echo "== $(basename "$bench")"
  "$bench" "$@" || status=1
done < <(find "$build/bench" -type f -name 'bench_*' -perm -u+x | sort)
exit $status
