#!/usr/bin/env bash
# Checks the desktop integration and Windows resource files under dist/:
# the .desktop file, the AppStream metainfo, the manual pages and the .rc files.
# Prints one line per check and exits non-zero if any of them fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# cpp is windres' preprocessor here (see the windres check below).
bash scripts/deps.sh desktop-file-utils appstream man-db binutils-mingw-w64-x86-64 cpp

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failed=0
pass() { printf 'ok    %s\n' "$1"; }
fail() { printf 'FAIL  %s\n' "$1"; failed=1; }

# The id is written once, in the top-level CMakeLists.txt; the file names and the ids
# inside the files have to agree with it or the menu entry, the software
# centre entry and the icon silently stop finding each other.
app_id=$(sed -n 's/^set(TIRMUNA_APP_ID \([^ )]*\))$/\1/p' CMakeLists.txt)
desktop=dist/$app_id.desktop
metainfo=dist/$app_id.metainfo.xml
id_problems=()
[[ -n $app_id ]] || id_problems+=("no set(TIRMUNA_APP_ID ...) in CMakeLists.txt")
[[ -f $desktop ]] || id_problems+=("$desktop missing")
[[ -f $metainfo ]] || id_problems+=("$metainfo missing")
grep -qx "Icon=$app_id" "$desktop" 2>/dev/null || id_problems+=("Icon= in $desktop is not $app_id")
grep -q "<id>$app_id</id>" "$metainfo" 2>/dev/null || id_problems+=("<id> in $metainfo is not $app_id")
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" 2>/dev/null ||
    id_problems+=("launchable in $metainfo is not $app_id.desktop")
for n in 16 22 24 32 48 64 128 256; do
    [[ -f dist/icons/hicolor/${n}x${n}/apps/$app_id.png ]] || id_problems+=("no ${n}x${n} icon")
done
if ((${#id_problems[@]})); then
    printf '      %s\n' "${id_problems[@]}"
    fail "application id '$app_id' not used consistently"
else
    pass "application id $app_id matches file names, Icon=, <id>, launchable and icons"
fi

# desktop-file-validate exits 0 on some errors ("will be fatal in the
# future") and on warnings, so its output decides too.
if out=$(desktop-file-validate "$desktop" 2>&1) && ! grep -qE ': (error|warning):' <<<"$out"; then
    [[ -z $out ]] || printf '%s\n' "$out"
    pass "desktop-file-validate $desktop"
else
    printf '%s\n' "$out"
    fail "desktop-file-validate $desktop"
fi

# appstreamcli fails on errors and warnings; infos and pedantic notes pass.
if out=$(appstreamcli validate --no-net "$metainfo" 2>&1) && ! grep -qE '^[EW]: ' <<<"$out"; then
    infos=$(grep -E '^I: ' <<<"$out" | sed 's/^I: [^ ]* //' | paste -sd ';' - || true)
    pass "appstreamcli validate --no-net $metainfo${infos:+ (infos: $infos)}"
else
    printf '%s\n' "$out"
    fail "appstreamcli validate --no-net $metainfo"
fi

# Every manual page, English and Chinese, formats without a groff warning, at
# the terminal width most use and at the one lintian uses, and has the NAME
# line that whatis and apropos read. The English pages also format without
# one where man falls back to plain ASCII (a C locale), which has no Chinese.
for page in dist/man/*.1 dist/man/*/*.1; do
    whatis=
    out=$(for width in 80 120; do
        LC_ALL=C.UTF-8 MANWIDTH=$width man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null
        if [[ $page != dist/man/*/* ]]; then
            LC_ALL=C MANWIDTH=$width man --warnings -l "$page" 2>&1 >/dev/null
        fi
    done)
    if [[ -z $out ]] && whatis=$(LC_ALL=C.UTF-8 lexgrog "$page" 2>&1); then
        pass "man --warnings $page (${whatis#*: })"
    else
        printf '%s\n' "$out" "$whatis"
        fail "man --warnings $page"
    fi
done

# The .rc files include no system header, so the host's cpp preprocesses
# them just as the MinGW compiler would; that saves installing a whole cross
# compiler.
for rc in dist/windows/tirmuna.rc dist/windows/tirmuna-query.rc; do
    res=$tmp/$(basename "$rc" .rc).res
    if out=$(x86_64-w64-mingw32-windres --preprocessor=cpp "$rc" -O coff -o "$res" 2>&1); then
        pass "x86_64-w64-mingw32-windres $rc ($(stat -c %s "$res") bytes)"
    else
        printf '%s\n' "$out"
        fail "x86_64-w64-mingw32-windres $rc"
    fi
done

exit "$failed"
