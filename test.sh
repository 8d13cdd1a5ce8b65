#!/usr/bin/env bash
# Builds and runs every test three ways:
#   build/test   RelWithDebInfo, all ctest cases, end-to-end ones included;
#   build/asan   the same with AddressSanitizer and UBSan;
#   build/fuzz   each libFuzzer target (clang) for FUZZ_SECONDS seconds.
# Exits non-zero when anything fails and ends with one summary line.
set -uo pipefail
cd "$(dirname "$0")"
root=$PWD
fuzz_seconds=${FUZZ_SECONDS:-30}

scripts/ensure-packages.sh || exit 1

passed=0
failed=0
problems=()

elapsed() {
  printf '%d:%02d' $((SECONDS / 60)) $((SECONDS % 60))
}

fail() {
  problems+=("$1")
  failed=$((failed + 1))
}

# Configures and builds a tree; the remaining arguments go to CMake.
build_tree() {
  local dir=$1
  shift
  echo "== $dir: configure and build (at $(elapsed))"
  if ! cmake -S . -B "$dir" -G Ninja "$@"; then
    fail "$dir: configure failed"
    return 1
  fi
  if ! cmake --build "$dir" -j2; then
    fail "$dir: build failed"
    return 1
  fi
}

# Runs ctest in a tree and adds its counts to the totals.
run_ctest() {
  local dir=$1 log=$1/ctest.log
  shift
  echo "== $dir: ctest (at $(elapsed))"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout 300 -j2 "$@" | tee "$log"
  local status=${PIPESTATUS[0]}
  local summary
  summary=$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [[ -n $summary ]]; then
    local bad=${summary%% *} total=${summary##* }
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    ((bad > 0)) && problems+=("$dir: $bad of $total tests failed")
    ((bad == 0 && status != 0)) && fail "$dir: ctest exited with $status"
  else
    fail "$dir: ctest ran no tests (exit $status)"
  fi
}

if build_tree build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON; then
  run_ctest build/test
fi

# These run no sanitized code of ours (the Windows pieces under wine, the install
# checks), or only repeat under the sanitizers what the plain build proves (the
# fifty kill-during-save rounds), at several minutes each.
not_under_sanitizers='^(windows_registry_under_wine|install_.*|e2e\.test_save_crash)$'

if build_tree build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DVANTELLO_SANITIZE=ON; then
  # Stop at the first report so that a test fails on it; leaks inside system
  # libraries are listed in tests/lsan.supp.
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
    run_ctest build/asan -E "$not_under_sanitizers"
fi

if build_tree build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELLO_FUZZ=ON -DBUILD_TESTING=OFF \
     -DCMAKE_CXX_COMPILER=clang++; then
  mkdir -p build/fuzz/artifacts
  for source in tests/fuzz/fuzz_*.cpp; do
    [[ -e $source ]] || continue
    name=$(basename "$source" .cpp)
    binary=build/fuzz/tests/fuzz/$name
    corpus=build/fuzz/corpus/$name
    mkdir -p "$corpus"
    # A checked-in seed corpus, when there is one, is read but never written.
    seeds=()
    [[ -d tests/fuzz/corpus/$name ]] && seeds=("tests/fuzz/corpus/$name")
    echo "== fuzz: $name for ${fuzz_seconds} s (at $(elapsed))"
    if UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
       "$binary" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
         -artifact_prefix="build/fuzz/artifacts/$name-" "$corpus" "${seeds[@]}" \
         >"build/fuzz/$name.log" 2>&1; then
      passed=$((passed + 1))
      tail -n 1 "build/fuzz/$name.log"
    else
      tail -n 60 "build/fuzz/$name.log"
      fail "fuzz: $name failed; input and log under build/fuzz"
    fi
  done
fi

echo
echo "== finished in $(elapsed)"
for problem in "${problems[@]}"; do
  echo "FAILED: $problem"
done
echo "test.sh: $passed passed, $failed failed"
((failed == 0))
