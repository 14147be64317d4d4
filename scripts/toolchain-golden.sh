#!/usr/bin/env bash
# Makes the golden fixtures of the toolchain's test (tests/toolchain): the
# reference compiler's images of the sources in tests/fixtures/toolchain.
#   rules/NAME/top.spin   written by hand, one rule each: the image goes to
#                         rules/NAME/top.binary, or the reference compiler's
#                         refusal to rules/NAME/top.error
#   random/SEED/          the random programs of N seeds from FIRST that the
#                         reference compiler builds, written again from the
#                         generator, with their images (top.binary)
# In each folder: openspin -q -b -o top.binary top.spin
#
# usage: scripts/toolchain-golden.sh [--seeds N] [--first SEED] [--rules-only]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BUILD_DIR:-$root/build}
me=$(basename "$0")
fixtures=$root/tests/fixtures/toolchain

usage() {
  cat <<USAGE
usage: $me [--seeds N] [--first SEED] [--rules-only]
  --seeds N      random programs to keep (default 300)
  --first SEED   the first seed tried (default 1)
  --rules-only   make the images of rules/ again, leave random/ as it is
  -h, --help     this text
environment:
  OWLET_OPENSPIN   the reference compiler (default: ../shared/reference-compiler/openspin)
  OWLET_BUILD_DIR  the build folder (default: build in the checkout)
USAGE
}

seeds=300
first=1
random=1
while [ $# -gt 0 ]; do
  case $1 in
    --seeds | --first)
      if [ $# -lt 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
        echo "$me: $1 needs a whole number" >&2
        exit 2
      fi
      if [ "$1" = --seeds ]; then seeds=$2; else first=$2; fi
      shift 2 ;;
    --rules-only) random=0; shift ;;
    -h | --help) usage; exit 0 ;;
    *) echo "$me: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
done

# shellcheck source=scripts/shared_files.sh
source "$root/scripts/shared_files.sh"
oracle=${OWLET_OPENSPIN:-$(owlet_shared_file "$root" reference-compiler/openspin)}
if [ ! -x "$oracle" ]; then
  echo "$me: the reference compiler is missing: no program $oracle (set OWLET_OPENSPIN)" >&2
  exit 2
fi

# golden DIR: the reference compiler's image of DIR/top.spin, or its refusal.
golden() {
  rm -f "$1/top.binary" "$1/top.error"
  if ! (cd "$1" && "$oracle" -q -b -o top.binary top.spin >"$1/.log" 2>&1) 2>/dev/null; then
    rm -f "$1/top.binary"
    { grep -m1 ' : error : ' "$1/.log" || echo "the reference compiler stops"; } | sed 's/.* : error : //' >"$1/top.error"
  fi
  rm -f "$1/.log"
}

for dir in "$fixtures"/rules/*/; do golden "${dir%/}"; done
echo "rules: $(find "$fixtures/rules" -name top.binary | wc -l) images, $(find "$fixtures/rules" -name top.error | wc -l) refusals"

if [ "$random" -eq 1 ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "${OWLET_JOBS:-6}" --target random_spin >/dev/null
  generator=$(find "$build" -type f -name random_spin -perm -u+x -print -quit)
  rm -rf "$fixtures/random"
  mkdir -p "$fixtures/random"
  kept=0
  seed=$first
  while [ "$kept" -lt "$seeds" ]; do
    "$generator" --first "$seed" --out "$fixtures/random"
    golden "$fixtures/random/$seed"
    if [ -f "$fixtures/random/$seed/top.error" ]; then
      rm -rf "${fixtures:?}/random/$seed"
    else
      kept=$((kept + 1))
    fi
    seed=$((seed + 1))
  done
  echo "random: $kept programs of seeds $first to $((seed - 1)) (the reference compiler refuses the others)"
fi
