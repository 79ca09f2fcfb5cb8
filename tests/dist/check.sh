#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# One check of a shipped file, with the tool that reads it; CTest runs each
# (tests/dist/CMakeLists.txt). Prints one line and exits 0 when it passes.
#
# usage: check.sh app-id ID SOURCE_DIST_DIR GENERATED_DIST_DIR
#        check.sh desktop-file FILE.desktop
#        check.sh metainfo FILE.metainfo.xml
#        check.sh man-page FILE.1 en|zh_CN
#        check.sh windres FILE.rc
#        check.sh runpath FILE-OR-FOLDER...
set -euo pipefail

pass() { printf 'ok    %s\n' "$1"; }
fail() { printf 'FAIL  %s\n' "$1"; exit 1; }

# A contributor without a tool gets a skip (CTest's SKIP_RETURN_CODE); CI,
# where every tool must be there, gets a failure.
need() {
    local program=$1 package=$2
    command -v "$program" >/dev/null && return
    if [[ ${CI:-} == true ]]; then
        fail "$program is missing (Debian package $package)"
    fi
    printf 'SKIP  %s is missing: bash scripts/deps.sh %s\n' "$program" "$package"
    exit 77
}

check=${1:-}
shift || true
case $check in
app-id)
    # The file names and the ids inside the files must agree with the build's
    # id, or the menu entry, the software-centre entry and the icon silently
    # stop finding each other.
    app_id=$1 source=$2 generated=$3
    desktop=$source/$app_id.desktop
    metainfo=$generated/$app_id.metainfo.xml
    problems=()
    [[ -f $desktop ]] || problems+=("$desktop missing")
    [[ -f $metainfo ]] || problems+=("$metainfo missing")
    grep -qx "Icon=$app_id" "$desktop" 2>/dev/null || problems+=("Icon= in $desktop is not $app_id")
    grep -q "<id>$app_id</id>" "$metainfo" 2>/dev/null || problems+=("<id> in $metainfo is not $app_id")
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" 2>/dev/null ||
        problems+=("launchable in $metainfo is not $app_id.desktop")
    for n in 16 22 24 32 48 64 128 256; do
        [[ -f $source/icons/hicolor/${n}x${n}/apps/$app_id.png ]] || problems+=("no ${n}x${n} icon")
    done
    if ((${#problems[@]})); then
        printf '      %s\n' "${problems[@]}"
        fail "application id '$app_id' not used consistently"
    fi
    pass "application id $app_id matches file names, Icon=, <id>, launchable and icons"
    ;;
desktop-file)
    need desktop-file-validate desktop-file-utils
    # desktop-file-validate exits 0 on some errors ("will be fatal in the
    # future") and on warnings, so its output decides too.
    if out=$(desktop-file-validate "$1" 2>&1) && ! grep -qE ': (error|warning):' <<<"$out"; then
        [[ -z $out ]] || printf '%s\n' "$out"
        pass "desktop-file-validate $1"
    else
        printf '%s\n' "$out"
        fail "desktop-file-validate $1"
    fi
    ;;
metainfo)
    need appstreamcli appstream
    # appstreamcli fails on errors and warnings; infos and pedantic notes pass.
    if out=$(appstreamcli validate --no-net "$1" 2>&1) && ! grep -qE '^[EW]: ' <<<"$out"; then
        infos=$(grep -E '^I: ' <<<"$out" | sed 's/^I: [^ ]* //' | paste -sd ';' - || true)
        pass "appstreamcli validate --no-net $1${infos:+ (infos: $infos)}"
    else
        printf '%s\n' "$out"
        fail "appstreamcli validate --no-net $1"
    fi
    ;;
man-page)
    need man man-db
    need lexgrog man-db
    page=$1 language=$2
    # No groff warning at the terminal width most use and at the one lintian
    # uses, and the NAME line that whatis and apropos read. An English page
    # also formats without one where man falls back to plain ASCII (a C
    # locale), which has no Chinese.
    out=$(for width in 80 120; do
        LC_ALL=C.UTF-8 MANWIDTH=$width man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null
        if [[ $language == en ]]; then
            LC_ALL=C MANWIDTH=$width man --warnings -l "$page" 2>&1 >/dev/null
        fi
    done)
    whatis=
    if [[ -z $out ]] && whatis=$(LC_ALL=C.UTF-8 lexgrog "$page" 2>&1); then
        pass "man --warnings $page (${whatis#*: })"
    else
        printf '%s\n' "$out" "$whatis"
        fail "man --warnings $page"
    fi
    ;;
windres)
    need x86_64-w64-mingw32-windres binutils-mingw-w64-x86-64
    need cpp cpp
    # The .rc files include no system header, so the host's cpp preprocesses
    # them just as the MinGW compiler would; that saves installing a whole
    # cross compiler.
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    res=$tmp/$(basename "$1" .rc).res
    if out=$(cd "$(dirname "$1")" && x86_64-w64-mingw32-windres --preprocessor=cpp "$(basename "$1")" -O coff -o "$res" 2>&1); then
        pass "x86_64-w64-mingw32-windres $1 ($(stat -c %s "$res") bytes)"
    else
        printf '%s\n' "$out"
        fail "x86_64-w64-mingw32-windres $1"
    fi
    ;;
runpath)
    need readelf binutils
    exec bash "$(dirname "$0")/../../scripts/check-runpath.sh" "$@"
    ;;
*)
    echo "usage: $0 app-id|desktop-file|metainfo|man-page|windres|runpath ARGS..." >&2
    exit 2
    ;;
esac
