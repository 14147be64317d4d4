#!/usr/bin/env bash
# Installs the Debian packages OWLET needs to build, run and test.
# Safe to run again: it installs only what is missing and updates the
# package lists at most once per run, and only when something is missing.
#
# usage: install-deps.sh [GROUP...]
# Each GROUP adds packages for a task beyond the normal build and tests:
#   sanitizers  clang with AddressSanitizer, UndefinedBehaviorSanitizer and
#               libFuzzer, and llvm-symbolizer for their stack traces
#               (scripts/test-sanitizers.sh)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libx11-dev libxtst-dev
  xvfb xauth openbox xdotool x11-utils
  fonts-dejavu-core desktop-file-utils
  verilator
  poppler-utils
  # F1 and Help > Website hand the manual and the web page to xdg-open; on
  # a desktop without an environment of its own (Xvfb and openbox) it opens
  # a PDF with the viewer registered for it, xpdf, and a web page with the
  # x-www-browser, dillo, where no other browser is installed.
  xdg-utils xpdf dillo
)

for group in "$@"; do
  case $group in
    sanitizers) packages+=(clang libclang-rt-14-dev llvm) ;;
    *)
      echo "install-deps.sh: unknown package group '$group' (known: sanitizers)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
