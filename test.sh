#!/usr/bin/env bash
# Builds Vantello and runs its tests.
#   ./test.sh          the everyday run: the plain build (build/test) and its unit,
#                      logic, widget and end-to-end tests.
#   ./test.sh --full   everything: the plain build's tests (end-to-end ones run under
#                      the sanitizers instead), the kill-during-save rounds, the wine
#                      and install checks; the ASan+UBSan build (build/asan) with its
#                      end-to-end tests; each libFuzzer target for FUZZ_SECONDS seconds.
# Each level is a ctest label (unit, logic, widget, e2e, crash, wine, install), so
# one can also be run by hand: ctest --test-dir build/test -L widget
# Exits non-zero when anything fails and ends with one summary line.
set -uo pipefail
cd "$(dirname "$0")"
root=$PWD
fuzz_seconds=${FUZZ_SECONDS:-30}

full=false
case ${1:-} in
"") ;;
--full) full=true ;;
*)
  echo "usage: $0 [--full]" >&2
  exit 2
  ;;
esac

if $full; then
  scripts/ensure-packages.sh full || exit 1
else
  scripts/ensure-packages.sh test || exit 1
fi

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
  echo "== $dir: ctest $* (at $(elapsed))"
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

run_fuzzers() {
  mkdir -p build/fuzz/artifacts
  for source in tests/fuzz/fuzz_*.cpp; do
    [[ -e $source ]] || continue
    local name binary corpus seeds=()
    name=$(basename "$source" .cpp)
    binary=build/fuzz/tests/fuzz/$name
    corpus=build/fuzz/corpus/$name
    mkdir -p "$corpus"
    # A checked-in seed corpus, when there is one, is read but never written.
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
}

# ccache, when it is there, makes a re-run rebuild only what changed. Keyed on paths relative to the
# clone, what one clone built serves another clone of the project too.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
fi
# Test builds keep line tables, which stack traces and sanitizer reports need, but not the full debug
# information, which doubles the time some files take to compile.
# Warnings are errors here, as they are not in a packager's build.
test_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DVANTELLO_WERROR=ON
  "${launcher[@]}")

if build_tree build/test -DBUILD_TESTING=ON "${test_flags[@]}"; then
  if $full; then
    # The end-to-end tests run once, in the sanitized build below.
    run_ctest build/test -LE '^e2e$'
  else
    run_ctest build/test -LE '^(crash|wine|install)$'
  fi
fi

if $full; then
  if build_tree build/asan -DBUILD_TESTING=ON -DVANTELLO_SANITIZE=ON "${test_flags[@]}"; then
    # The Windows pieces under wine and the install checks run no sanitized code of ours, and the
    # kill-during-save rounds repeat what the plain build proves at several minutes each. Stop at
    # the first report so that a test fails on it; leaks inside system libraries are listed in
    # tests/lsan.supp.
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
      run_ctest build/asan -LE '^(crash|wine|install)$'
  fi

  if build_tree build/fuzz -DVANTELLO_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER=clang++ "${test_flags[@]}"; then
    run_fuzzers
  fi
fi

echo
echo "== finished in $(elapsed)"
for problem in "${problems[@]}"; do
  echo "FAILED: $problem"
done
echo "test.sh: $passed passed, $failed failed"
((failed == 0))
