#!/usr/bin/env bash
# Cross-compiles the Windows back end with mingw-w64, runs its check program under wine in a private
# prefix with no display, and reads the four ".txt" keys back with `wine reg query`.
# Usage: check_under_wine.sh SOURCE_DIR BUILD_DIR RESOURCE_SCRIPT GENERATED_DIR
set -euo pipefail
# Every step below that can fail says which one it was; a bare exit code tells nothing afterwards.
trap 'echo "FAILED (exit $?) at line $LINENO: $BASH_COMMAND" >&2' ERR
source_dir=$1
build_dir=$2
resource=$3
generated=$4

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine wineserver iconv; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed"
        exit 77
    fi
done

cmake -S "$source_dir/platform/windows" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
    -DVANTELLO_RESOURCE="$resource" -DVANTELLO_GENERATED_DIR="$generated" >/dev/null
cmake --build "$build_dir"

# A new prefix each run, so that no key from an earlier run can pass for one written now; it takes
# about 700 MB, so it goes when the check ends. Only this prefix's server is stopped.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vantello-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; rm -rf "$WINEPREFIX"' EXIT

# Wine takes its code page from the locale's name: with a Chinese one, reg.exe prints GBK.
in_chinese() { LC_ALL=zh_CN.UTF-8 "$@"; }
default_value() {
    in_chinese wine reg query "HKCR\\$1" /ve 2>/dev/null | iconv -f GBK -t UTF-8 | tr -d '\r' |
        sed -n 's/^.*REG_SZ[[:space:]]*//p'
}

# Setting up a prefix has been seen to fail once on a busy machine and pass at once when repeated;
# that is wine's own start-up, not anything under test, so it gets a second try, and its words are
# kept for the log.
init_prefix() {
    local log=$WINEPREFIX/wineboot.log
    for attempt in 1 2; do
        if wine wineboot --init >"$log" 2>&1 && wineserver -w; then
            return 0
        fi
        echo "wineboot failed on attempt $attempt:" >&2
        cat "$log" >&2
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    done
    return 1
}
init_prefix

# A new prefix already maps ".txt" to wine's own editor; remove that so only the check's writes count.
wine reg delete 'HKCR\.txt' /f >/dev/null 2>&1 || true
wine reg delete 'HKCR\txtfile' /f >/dev/null 2>&1 || true

program='C:\Program Files\Vantello 编辑器\vantello.exe'
wine "$build_dir/vantello_windows_check.exe" "$program"

failures=0
expect() {
    local actual
    actual=$(default_value "$1")
    if [[ "$actual" == "$2" ]]; then
        echo "ok: HKCR\\$1 = $actual"
    else
        echo "FAILED: HKCR\\$1 = '$actual', expected '$2'"
        failures=$((failures + 1))
    fi
}
expect '.txt' 'txtfile'
expect 'txtfile' 'txt'
expect 'txtfile\DefaultIcon' "\"$program\",0"
expect 'txtfile\shell\open\command' "\"$program\" \"%1\""
exit "$failures"
