#!/usr/bin/env bash
# Reduces a Spin program that OWLET builds otherwise than the reference
# compiler (openspin), or refuses, to the fewest lines that still show it:
# lines of its files are left out, in halves and then one by one, as long as
# the reference compiler still builds the rest and OWLET still builds other
# bytes (or still refuses it with the same message).
#
# usage: scripts/toolchain-reduce.sh [-o OUT] DIR [TOP]   (--help says more)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OWLET_BUILD_DIR:-$root/build}
me=$(basename "$0")

usage() {
  cat <<USAGE
usage: $me [-o OUT] [--edit SED] DIR [TOP]
  DIR           the program's folder: its top object and the objects it names
  TOP           the top object's file (default: the name in DIR/TOP, else top.spin)
  -o OUT        where the reduced program goes, a folder that is not there yet
                (default: DIR.reduced); DIR is not changed
  --edit SED    edit every file with the sed script SED first, to look past a
                difference already known for another one (for example
                's/\*\*/*/g' where ** of constants is known to differ)
  -h, --help    this text
The reduced top object is printed at the end. UTF-16 files are read as
Windows-1252 text first, and lines ended by a carriage return alone get a
line feed, when that keeps what OWLET does with them.
environment:
  OWLET_OPENSPIN   the reference compiler (default: ../shared/reference-compiler/openspin)
  OWLET_BUILD_DIR  the build folder (default: build in the checkout)
USAGE
}

out=
edit=
args=()
while [ $# -gt 0 ]; do
  case $1 in
    -o) [ $# -ge 2 ] || { echo "$me: -o needs a folder" >&2; exit 2; }; out=$2; shift 2 ;;
    --edit) [ $# -ge 2 ] || { echo "$me: --edit needs a sed script" >&2; exit 2; }; edit=$2; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    -*) echo "$me: unknown option '$1'" >&2; usage >&2; exit 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
if [ ${#args[@]} -lt 1 ] || [ ${#args[@]} -gt 2 ]; then
  usage >&2
  exit 2
fi
dir=${args[0]%/}
[ -d "$dir" ] || { echo "$me: no folder $dir" >&2; exit 2; }
top=${args[1]:-}
[ -n "$top" ] || { [ -f "$dir/TOP" ] && top=$(cat "$dir/TOP"); } || true
[ -n "$top" ] || top=top.spin
[ -f "$dir/$top" ] || { echo "$me: no top object $dir/$top" >&2; exit 2; }
out=${out:-$dir.reduced}

# shellcheck source=scripts/shared_files.sh
source "$root/scripts/shared_files.sh"
oracle=${OWLET_OPENSPIN:-$(owlet_shared_file "$root" reference-compiler/openspin)}
if [ ! -x "$oracle" ]; then
  echo "$me: the reference compiler is missing: no program $oracle (set OWLET_OPENSPIN)" >&2
  exit 2
fi

# Reductions may run side by side: one builds at a time.
mkdir -p "$build"
# shellcheck disable=SC2016
flock "$build/.reduce.lock" sh -c 'cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
  cmake --build "$2" -j "$3" --target owlet-build >/dev/null' _ "$root" "$build" "${OWLET_JOBS:-6}"
owlet=$(find "$build" -type f -name owlet-build -perm -u+x -print -quit)

[ ! -e "$out" ] || { echo "$me: $out is there already: name another with -o" >&2; exit 2; }
cp -r "$dir" "$out"
cd "$out"

# What OWLET does with the program now: "differs", or its refusal with the
# line numbers left out (a reduced file has other ones), or "same".
verdict() {
  (cd "$out" && "$oracle" -q -b -o .oracle.binary "$top" >/dev/null 2>&1) 2>/dev/null || { echo "oracle refuses"; return; }
  if ! "$owlet" "$out/$top" -o "$out/.owlet.binary" >/dev/null 2>"$out/.owlet.log"; then
    echo "refused: $(head -n1 "$out/.owlet.log" | sed 's/:[0-9]*:/:/')"
  elif cmp -s .oracle.binary .owlet.binary; then
    echo same
  else
    echo differs
  fi
}
wanted=$(verdict)
case $wanted in
  same) echo "$me: OWLET builds $dir/$top as the reference compiler does: nothing to reduce" >&2; exit 1 ;;
  "oracle refuses") echo "$me: the reference compiler refuses $dir/$top" >&2; exit 1 ;;
esac
echo "reducing: OWLET $wanted"

# Lines are cut at line feeds: UTF-16 files become Windows-1252 text, and
# lines that end in a carriage return alone get a line feed, where that
# keeps the verdict.
for f in *.spin; do
  cp "$f" .original
  if [ "$(head -c 2 "$f" | od -An -tx1 | tr -d ' ')" = fffe ]; then
    iconv -f UTF-16 -t WINDOWS-1252//TRANSLIT .original >"$f" 2>/dev/null || cp .original "$f"
  fi
  if [ "$(tr -cd '\n' <"$f" | wc -c)" -eq 0 ] && [ "$(tr -cd '\r' <"$f" | wc -c)" -gt 0 ]; then
    tr '\r' '\n' <"$f" >.lines && mv .lines "$f"
  fi
  [ "$(verdict)" = "$wanted" ] || cp .original "$f"
done
rm -f .original
if [ -n "$edit" ]; then
  for f in *.spin; do sed -i -e "$edit" "$f"; done
  now=$(verdict)
  if [ "$now" != "$wanted" ]; then
    echo "$me: edited by '$edit', the program gets another verdict: $now" >&2
    exit 1
  fi
fi

# Leaves out runs of FILE's lines while the verdict stays: runs of half the
# file, then of halves of that, down to one line, each run where the last
# ended; then runs of four lines down to one from every line (a statement
# and the lines of its block go together), until nothing more goes.
reduce_file() {
  local f=$1 chunk i step changed=1
  local -a lines rest
  mapfile -t lines <"$f"
  try() {
    rest=("${lines[@]:0:$1}" "${lines[@]:$1+$2}")
    if [ ${#rest[@]} -eq 0 ]; then : >"$f"; else printf '%s\n' "${rest[@]}" >"$f"; fi
    if [ "$(verdict)" = "$wanted" ]; then
      lines=("${rest[@]}")
      return 0
    fi
    return 1
  }
  chunk=$(((${#lines[@]} + 1) / 2))
  while [ "$chunk" -ge 1 ]; do
    i=0
    while [ "$i" -lt ${#lines[@]} ]; do try "$i" "$chunk" || i=$((i + chunk)); done
    chunk=$((chunk / 2))
  done
  while [ "$changed" -eq 1 ]; do
    changed=0
    for step in 4 3 2 1; do
      i=0
      while [ "$i" -lt ${#lines[@]} ]; do
        if try "$i" "$step"; then changed=1; else i=$((i + 1)); fi
      done
    done
  done
  if [ ${#lines[@]} -eq 0 ]; then : >"$f"; else printf '%s\n' "${lines[@]}" >"$f"; fi
}

for f in *.spin; do reduce_file "$f"; done
# Objects the rest no longer names go.
for f in *.spin; do
  [ "$f" = "$top" ] && continue
  mv "$f" .unused
  [ "$(verdict)" = "$wanted" ] || mv .unused "$f"
done
rm -f .unused .owlet.log
echo "== $out/$top (OWLET $wanted)"
cat "$top"
