#!/usr/bin/env bash
# Installs the Debian 12 packages one command needs, and only those that are
# missing. When everything is present it checks and returns at once, without
# touching the network.
#   scripts/ensure-packages.sh run     building and running the editor (./run.sh)
#   scripts/ensure-packages.sh test    the above, and the everyday tests (./test.sh)
#   scripts/ensure-packages.sh full    the above, and the sanitizers, fuzzers, wine
#                                      and packaging checks (./test.sh --full)
#   scripts/ensure-packages.sh bench   the everyday set, and the peer editors the
#                                      benchmarks compare against (bench/run.sh)
set -euo pipefail

# Each list holds only what its command adds to the one before it.
run_packages=(
  # Compiler and build tools.
  build-essential cmake ninja-build
  # Qt 6 and its Chinese translations, for 是 / 否 / 取消 in Qt's own dialogs.
  qt6-base-dev libgl-dev qt6-translations-l10n
  # The icon is rendered from its SVG drawing at build time.
  librsvg2-bin icoutils
  # A Song-style CJK font for 宋体.
  fonts-noto-cjk
  # PCRE2, the regular expressions of the find dialog.
  libpcre2-dev
)
test_packages=(
  # Unit tests, and ccache so that a re-run rebuilds only what changed.
  libgtest-dev libgmock-dev ccache
  # End-to-end tests: a virtual display, a window manager, keys, clipboard,
  # screenshots and the iconv command.
  xvfb openbox xdotool x11-xserver-utils xclip x11-utils imagemagick python3 libc-bin
  # What a screen reader reads, over a private session bus and AT-SPI bus.
  dbus-daemon at-spi2-core python3-pyatspi
  # The desktop entry, metadata, file-type, printing and man-page checks.
  poppler-utils desktop-file-utils appstream xdg-utils libglib2.0-bin file man-db dpkg-dev
  # Faces for Hebrew, Arabic, Devanagari and Thai, which the widget tests of
  # right-to-left and shaped text draw; the program itself needs none of them.
  fonts-dejavu-core fonts-noto-core
)
full_packages=(
  # The fuzzers and their runtime.
  clang libclang-rt-14-dev
  # The Windows back end: cross-compiled with mingw-w64 and checked under wine.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine64
)
bench_packages=(
  # The peers the opening benchmark measures beside the editor.
  featherpad geany
  # The encoding detector whose figures bench/detection_compare.py puts beside the editor's.
  uchardet
)

case ${1:-} in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
full) packages=("${run_packages[@]}" "${test_packages[@]}" "${full_packages[@]}") ;;
bench) packages=("${run_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
*)
  echo "usage: $0 run|test|full|bench" >&2
  exit 2
  ;;
esac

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
