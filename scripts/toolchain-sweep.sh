#!/usr/bin/env bash
# Compares OWLET's Spin compiler with the reference compiler (openspin), byte
# for byte: on the community's programs of the shared corpus and on seeded
# random programs (tests/toolchain/random_spin); and in time on the corpus'
# largest programs.
#
# usage: scripts/toolchain-sweep.sh [options]   (--help lists them)
# The oracle and the corpus are not part of the project: they are looked for
# in ../shared beside the checkout (or the folder above it), or where
# $OWLET_OPENSPIN and $OWLET_SPIN_CORPUS say.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BUILD_DIR:-$root/build}
me=$(basename "$0")

usage() {
  cat <<USAGE
usage: $me [-j N] [--seeds N] [--first SEED] [--only corpus|random|timing]... [--keep DIR]
  -j, --jobs N     compilations at once, and the build's jobs (default 6)
  --seeds N        random programs to compare (default 2000)
  --first SEED     the first random program's seed (default 1)
  --only PART      run only that part (corpus, random or timing); may be repeated
  --keep DIR       copy each random program that OWLET builds otherwise, refuses
                   or crashes on into DIR/SEED/, with both images, to reduce it
  -h, --help       this text
environment:
  OWLET_OPENSPIN     the reference compiler (default: ../shared/reference-compiler/openspin)
  OWLET_SPIN_CORPUS  the corpus archive (default: ../shared/spin-corpus/public.tar.xz)
  OWLET_BUILD_DIR    the build folder (default: build in the checkout)
USAGE
}

jobs=${OWLET_JOBS:-6}
seeds=2000
first=1
parts=()
keep=
need_value() { [ $# -ge 2 ] || { echo "$me: $1 needs a value" >&2; usage >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case $1 in
    -j | --jobs) need_value "$@"; jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --seeds) need_value "$@"; seeds=$2; shift 2 ;;
    --first) need_value "$@"; first=$2; shift 2 ;;
    --only) need_value "$@"; parts+=("$2"); shift 2 ;;
    --keep) need_value "$@"; keep=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "$me: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
done
whole() {
  if ! [[ $2 =~ ^[0-9]+$ ]] || [ "$2" -lt "$3" ]; then
    echo "$me: $1 must be a whole number of at least $3, not '$2'" >&2
    exit 2
  fi
}
whole "the job count" "$jobs" 1
whole "the seed count" "$seeds" 1
whole "the first seed" "$first" 0
[ ${#parts[@]} -gt 0 ] || parts=(corpus random timing)
for p in "${parts[@]}"; do
  case $p in corpus | random | timing) ;; *) echo "$me: no part '$p' (corpus, random, timing)" >&2; exit 2 ;; esac
done
wants() { local p; for p in "${parts[@]}"; do [ "$p" = "$1" ] && return 0; done; return 1; }

# shellcheck source=scripts/shared_files.sh
source "$root/scripts/shared_files.sh"
oracle=${OWLET_OPENSPIN:-$(owlet_shared_file "$root" reference-compiler/openspin)}
corpus=${OWLET_SPIN_CORPUS:-$(owlet_shared_file "$root" spin-corpus/public.tar.xz)}
missing=0
if [ ! -x "$oracle" ]; then
  echo "$me: the reference compiler is missing: no program $oracle (set OWLET_OPENSPIN)" >&2
  missing=1
fi
if { wants corpus || wants timing; } && [ ! -f "$corpus" ]; then
  echo "$me: the corpus is missing: no file $corpus (set OWLET_SPIN_CORPUS, or --only random)" >&2
  missing=1
fi
[ $missing -eq 0 ] || exit 2

# What it needs, built with the caller's share of the machine.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(owlet-sim)
if ninja -C "$build" -t targets all 2>/dev/null | grep -q '^owlet-build:'; then targets=(owlet-build); fi
wants random && targets+=(random_spin)
cmake --build "$build" -j "$jobs" --target "${targets[@]}" >/dev/null
find_program() { find "$build" -type f -name "$1" -perm -u+x -print -quit; }
if [ "${targets[0]}" = owlet-build ]; then
  owlet=("$(find_program owlet-build)")
else
  owlet=("$(find_program owlet-sim)" --build-image)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/toolchain-sweep.XXXXXX")
trap 'rm -rf "$work"' EXIT

# compare DIR TOP: compiles DIR/TOP with both compilers (each from DIR, where
# the oracle looks for objects first) and prints one line: identical,
# differs (the first differing offset, how many bytes differ), refused
# (OWLET's first message), crashed, or "oracle refuses".
compare() {
  local dir=$1 top=$2 status=0
  local ref="$dir/.oracle.binary" own="$dir/.owlet.binary"
  (cd "$dir" && "$oracle" -q -b -o "$ref" "$top" >"$dir/.oracle.log" 2>&1) 2>/dev/null || status=$?
  if [ $status -ge 128 ]; then
    echo "oracle refuses: it stops on signal $((status - 128))"
    return
  elif [ $status -ne 0 ]; then
    echo "oracle refuses: $(grep -m1 -v '^$' "$dir/.oracle.log" || true)"
    return
  fi
  (cd "$dir" && "${owlet[@]}" "$top" -o "$own" >/dev/null 2>"$dir/.owlet.log") || status=$?
  if [ $status -ge 128 ]; then
    echo "crashed: signal $((status - 128))"
  elif [ $status -ne 0 ]; then
    echo "refused: $(head -n1 "$dir/.owlet.log")"
  elif cmp -s "$ref" "$own"; then
    echo identical
  else
    local a b diff at
    a=$(stat -c %s "$ref")
    b=$(stat -c %s "$own")
    # cmp -l counts from 1. The header's checksum and addresses (offsets 5 to
    # 15) differ whenever anything else does, so the offset shown is the
    # first other one; a file that is the other's beginning differs where it
    # ends.
    cmp -l "$ref" "$own" >"$dir/.cmp" 2>/dev/null || true
    diff=$(wc -l <"$dir/.cmp")
    at=$(awk '$1 <= 5 || $1 > 16 { print $1 - 1; exit }' "$dir/.cmp")
    [ -n "$at" ] || [ "$a" -eq "$b" ] || at=$((a < b ? a : b))
    [ -n "$at" ] || at=$(awk '{ print $1 - 1; exit }' "$dir/.cmp")
    diff=$((diff + (a > b ? a - b : b - a)))
    printf 'differs at $%04X, %d bytes (oracle %d bytes, OWLET %d)\n' "$at" "$diff" "$a" "$b"
  fi
}

# The line of one corpus program: its folder's name, its top object, the result.
corpus_one() {
  local dir=$1
  printf '%s %s: %s\n' "$(basename "$dir")" "$(cat "$dir/TOP")" "$(compare "$dir" "$(cat "$dir/TOP")")"
}

# The line of one random seed, and a copy of what differs for --keep.
random_one() {
  local dir=$1 line
  line=$(compare "$dir" top.spin)
  printf 'seed %s: %s\n' "$(basename "$dir")" "$line"
  if [ -n "$keep" ] && [[ $line =~ ^(differs|refused|crashed) ]]; then
    cp -r "$dir" "$keep/"
  fi
}

export -f compare corpus_one random_one
export oracle keep
export OWLET_SWEEP_OWLET="${owlet[*]}"

# Runs FUNCTION on each folder named on standard input, $jobs at once, and
# prints the lines in the order of the folders.
each() {
  # The compiler's command crosses into the workers as a word list, expanded there.
  # shellcheck disable=SC2016
  xargs -d '\n' -P "$jobs" -I{} bash -c 'owlet=($OWLET_SWEEP_OWLET); '"$1"' "$@"' _ {} | sort -V
}

# totals FILE WHAT: the totals line of a sweep's result lines.
totals() {
  local file=$1 what=$2 all
  all=$(wc -l <"$file")
  printf '%s: %d identical of %d; %d differ, %d refused by OWLET, %d crashed' "$what" \
    "$(grep -c ': identical$' "$file" || true)" "$all" "$(grep -c ': differs at' "$file" || true)" \
    "$(grep -c ': refused: ' "$file" || true)" "$(grep -c ': crashed: ' "$file" || true)"
  printf ', %d refused by the oracle\n' "$(grep -c ': oracle refuses' "$file" || true)"
}

if wants corpus || wants timing; then
  mkdir -p "$work/corpus"
  tar -xJf "$corpus" -C "$work/corpus"
fi

if wants corpus; then
  echo "== the corpus ($corpus)"
  find "$work/corpus" -mindepth 1 -maxdepth 1 -type d | sort | each corpus_one | tee "$work/corpus.txt"
  totals "$work/corpus.txt" corpus
fi

if wants random; then
  echo "== random programs, seeds $first to $((first + seeds - 1))"
  mkdir -p "$work/random"
  "$(find_program random_spin)" --first "$first" --count "$seeds" --out "$work/random"
  find "$work/random" -mindepth 1 -maxdepth 1 -type d | each random_one >"$work/random.txt"
  grep -v -e ': identical$' -e ': oracle refuses' "$work/random.txt" || true
  totals "$work/random.txt" random
  built=$(grep -vc ': oracle refuses' "$work/random.txt" || true)
  other=$(grep -vc -e ': identical$' -e ': oracle refuses' "$work/random.txt" || true)
  [ "$built" -eq 0 ] ||
    awk -v d="$other" -v n="$built" 'BEGIN { printf "random: %.2f %% of the %d programs the oracle builds are not identical\n", 100 * d / n, n }'
fi

# The whole process of each compiler, one program at a time, on the 20
# largest programs (by the bytes of their sources), three rounds each.
if wants timing; then
  echo "== time on the 20 largest corpus programs"
  largest=$(for d in "$work/corpus"/*/; do
    printf '%s %s\n' "$(cat "$d"*.spin | wc -c)" "$d"
  done | sort -rn | head -n 20 | cut -d' ' -f2-)
  clock() { date +%s%N; }
  t_oracle=0
  t_owlet=0
  for _ in 1 2 3; do
    while IFS= read -r d; do
      top=$(cat "$d/TOP")
      start=$(clock)
      (cd "$d" && "$oracle" -q -b -o "$work/t.binary" "$top" >/dev/null 2>&1) || true
      t_oracle=$((t_oracle + $(clock) - start))
      start=$(clock)
      (cd "$d" && "${owlet[@]}" "$top" -o "$work/t.binary" >/dev/null 2>&1) || true
      t_owlet=$((t_owlet + $(clock) - start))
    done <<<"$largest"
  done
  awk -v a="$t_owlet" -v b="$t_oracle" 'BEGIN {
    printf "time: OWLET %.3f s, the oracle %.3f s (3 rounds of 20 programs): OWLET takes %.2f of the oracle'"'"'s time\n",
      a / 1e9, b / 1e9, a / b }'
fi
