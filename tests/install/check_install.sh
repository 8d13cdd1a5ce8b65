#!/usr/bin/env bash
# Checks of the installed program, one per ctest case.
# Usage: check_install.sh CHECK BUILD_DIR WORK_DIR
#   install    cmake --install into WORK_DIR/prefix (the other checks read that tree)
#   tree       every file is in place, and the installed program reports its version
#   desktop    desktop-file-validate accepts the desktop entry
#   metainfo   appstreamcli accepts the AppStream metainfo
#   manpage    the man page renders without a warning
#   deb        cpack builds a .deb that dpkg installs into and removes from a private root
set -euo pipefail
check=$1
build_dir=$2
work_dir=$3
prefix=$work_dir/prefix
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")

require() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool is not installed"
            exit 77
        fi
    done
}

# The files a package of this version holds, relative to the prefix.
expected_files() {
    echo bin/vantello
    echo share/applications/vantello.desktop
    echo share/metainfo/org.vantello.Vantello.metainfo.xml
    echo share/man/man1/vantello.1.gz
    echo share/doc/vantello/copyright
    for size in 16 32 48 64 96 128 256; do
        echo "share/icons/hicolor/${size}x${size}/apps/vantello.png"
    done
    echo share/icons/hicolor/scalable/apps/vantello.svg
}

case "$check" in
install)
    rm -rf "$prefix"
    cmake --install "$build_dir" --prefix "$prefix"
    ;;
tree)
    missing=0
    while read -r file; do
        if [[ ! -s "$prefix/$file" ]]; then
            echo "missing: $file"
            missing=1
        fi
    done < <(expected_files)
    [[ "$missing" == 0 ]]
    [[ -x "$prefix/bin/vantello" ]]
    reported=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/vantello" --version)
    [[ "$reported" == "Vantello $version" ]] || { echo "--version printed '$reported'"; exit 1; }
    ;;
desktop)
    require desktop-file-validate
    # Warnings count as failures too: the tool prints nothing for a clean entry.
    report=$(desktop-file-validate "$prefix/share/applications/vantello.desktop")
    [[ -z "$report" ]] || { echo "$report"; exit 1; }
    ;;
metainfo)
    require appstreamcli
    appstreamcli validate --no-net "$prefix/share/metainfo/org.vantello.Vantello.metainfo.xml"
    ;;
manpage)
    require man
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/vantello.1.gz" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || { echo "$warnings"; exit 1; }
    ;;
deb)
    require cpack dpkg dpkg-deb apt-get
    packages=$work_dir/packages
    rm -rf "$packages"
    cpack -G DEB -B "$packages" --config "$build_dir/CPackConfig.cmake" >/dev/null
    package=$(ls "$packages"/vantello_*.deb)
    echo "built $(basename "$package")"
    [[ "$(dpkg-deb -f "$package" Version)" == "$version" ]]

    # The package holds exactly the installed tree, under /usr.
    diff <(dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort) \
        <(expected_files | sort)

    # It carries the project's licence. The file is read whole first: grep -q stops at the first match,
    # and under pipefail tar's next write into the closed pipe would fail the check now and then.
    copyright=$(dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/doc/vantello/copyright)
    grep -qx 'License: GPL-3.0-or-later' <<<"$copyright"

    # Its dependencies resolve on this machine, without installing anything.
    apt-get install --simulate --no-install-recommends "$package" >/dev/null

    # A private dpkg root: installing into the machine itself would touch /usr and the dpkg lock
    # that other test runs and apt use. Dependencies live in the machine's database, not this one.
    root=$work_dir/dpkg-root
    rm -rf "$root"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
    touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
    # dpkg warns about every dependency this empty database lacks; its words are shown only on failure.
    dpkg --root="$root" --force-depends --log=/dev/null -i "$package" >"$work_dir/dpkg-install.log" 2>&1 ||
        { cat "$work_dir/dpkg-install.log"; exit 1; }
    [[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${Status}' vantello)" == "install ok installed" ]]
    [[ -x "$root/usr/bin/vantello" ]]
    dpkg --root="$root" --log=/dev/null -r vantello >/dev/null
    left=$(find "$root" -path "$root/var/lib/dpkg" -prune -o -type f -print)
    [[ -z "$left" ]] || { echo "left behind after removal:"; echo "$left"; exit 1; }
    ;;
*)
    echo "unknown check: $check"
    exit 2
    ;;
esac
