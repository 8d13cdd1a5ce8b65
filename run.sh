#!/usr/bin/env bash
# Builds Vantello (Release) and starts it, on FILE when one is given.
#   ./run.sh [FILE]
set -euo pipefail
cd "$(dirname "$0")"

# Without a display the window cannot open, so say so before a long build.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the window cannot open. 没有图形显示，无法打开窗口。" >&2
  exit 1
fi

scripts/ensure-packages.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release --target vantello -j2
exec build/release/app/vantello "$@"
