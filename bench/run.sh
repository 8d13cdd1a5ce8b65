#!/usr/bin/env bash
# Builds the benchmarks (Release, in build/bench) and runs each of them, then
# every bench/*.py. Each prints its medians and its ratio to a baseline or a
# peer editor measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh
# The peer editors that open_bench.py measures against, installed when missing.
missing_peers=()
for peer in featherpad geany; do
  [[ $(dpkg-query -W -f='${db:Status-Status}' "$peer" 2>/dev/null) == installed ]] || missing_peers+=("$peer")
done
if ((${#missing_peers[@]} > 0)); then
  sudo=()
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing_peers[@]}"
fi
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVANTELLO_BENCH=ON >/dev/null
cmake --build build/bench -j2

status=0
shopt -s nullglob
for program in build/bench/bench/*; do
  [[ -f $program && -x $program ]] || continue
  echo "== $(basename "$program")"
  "$program" || status=1
done
for script in bench/*.py; do
  echo "== $(basename "$script")"
  VANTELLO_BINARY=$PWD/build/bench/app/vantello VANTELLO_BUILD_DIR=$PWD/build/bench \
  VANTELLO_E2E_ARTIFACTS=$PWD/build/bench/artifacts PYTHONDONTWRITEBYTECODE=1 \
    /usr/bin/python3 "$script" || status=1
done
exit $status
