#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Vantello
# need, and only those that are missing. When everything is present it checks
# and returns at once, without touching the network.
set -euo pipefail

packages=(
  # Compilers and build tools; clang and its runtime build the fuzzers.
  build-essential cmake ninja-build clang libclang-rt-14-dev
  # Qt 6, Qt's own Chinese translations and the translation tools.
  qt6-base-dev libgl-dev qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools
  # Unit tests and benchmarks.
  libgtest-dev libgmock-dev libbenchmark-dev
  # A Song-style CJK font for 宋体.
  fonts-noto-cjk
  # End-to-end tests: a virtual display, a window manager, keys, clipboard
  # and screenshots.
  xvfb openbox xdotool x11-xserver-utils xclip x11-utils imagemagick python3
  # The icon, desktop entry, metadata and file-type checks.
  librsvg2-bin icoutils poppler-utils desktop-file-utils appstream xdg-utils
  libglib2.0-bin file man-db dpkg-dev
  # The Windows back end: cross-compiled with mingw-w64 and checked under wine.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine64
)

# One dpkg-query for the whole list keeps the everything-present case quick.
declare -A state=()
while read -r name status; do
  state[$name]=$status
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
  if [[ ${state[$package]:-} != installed ]]; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if ((EUID != 0)); then
  if ! command -v sudo >/dev/null; then
    echo "ensure-packages: missing ${missing[*]}; run this script as root to install them." >&2
    exit 1
  fi
  sudo=(sudo)
fi

echo "ensure-packages: installing ${missing[*]}"
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"
