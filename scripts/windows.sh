#!/usr/bin/env bash
# The Windows build, made and checked on Debian 12: cross-builds Qt (once, kept
# in a cache folder), then the program and its tests with MinGW-w64, runs the
# tests and the command under Wine, and zips a runnable folder.
#
#   bash scripts/windows.sh                 everything
#   bash scripts/windows.sh --qt-only       just make sure the cross-built Qt exists
#   bash scripts/windows.sh --if-qt-cached  everything, but only when that Qt is
#                                           already there (CI: building it takes
#                                           longer than a run may)
#
# TIRMUNA_WINDOWS_QT_CACHE picks the cache folder (outside the source tree).
set -euo pipefail

# The body is one function so that bash has read all of it before running any.
main() {
    local root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    local qt_cache=${TIRMUNA_WINDOWS_QT_CACHE:-/var/cache/tirmuna-windows-qt}
    local qt_prefix=$qt_cache/qt-6.4.2-mingw-w64
    local toolchain=$root/cmake/mingw-w64-x86_64.cmake

    if [[ ${1:-} == --if-qt-cached ]]; then
        if [[ ! -d $qt_prefix ]]; then
            echo "Windows build skipped: no cross-built Qt in $qt_cache (bash scripts/windows.sh builds it)"
            return 0
        fi
        # A kept Qt built otherwise must not quietly drop the Windows build.
        if ! qt_is_built "$qt_prefix" "$toolchain"; then
            echo "The cross-built Qt in $qt_prefix was built with other options or another toolchain:" >&2
            qt_stamp_difference "$qt_prefix" "$toolchain" >&2 || true
            echo "The kept build must be renewed: run bash scripts/windows.sh --qt-only, then hand over" \
                "the new tarball of $qt_prefix (with its .tirmuna-qt-options)." >&2
            return 1
        fi
    fi
    install_tools "$root"
    build_qt "$qt_cache" "$qt_prefix" "$toolchain"
    [[ ${1:-} == --qt-only ]] && return 0
    build_program "$root" "$qt_prefix"
}

# Long builds only take idle processor time on a shared machine.
idle() { nice -n 19 ionice -c3 "$@"; }

# What the Linux build needs (its tirmuna-query is the yardstick), then the
# cross tools, Wine and the tools to unpack Qt's sources.
install_tools() {
    bash "$1/scripts/deps.sh"
    bash "$1/scripts/deps.sh" ninja-build qt6-base-dev-tools dpkg-dev xz-utils \
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 nsis python3 xdotool locales imagemagick e2fsprogs
}

# Debian's own qtbase sources (the version the Linux build uses), built for
# Windows with the host's Qt tools. Only what the program needs: no SQL,
# network, D-Bus or print support, no second (Direct2D) platform plugin and so
# no DirectWrite 3 font database either (this version builds it only along
# with Direct2D, yet lets the Windows plugin use it; GDI's stays the default),
# no JPEG. FreeType stays: the offscreen plugin, which the widget tests use, is
# built only with it. OpenGL stays on because the Windows platform plugin of
# this version does not build without it; tablet events go because the Debian
# sources leave out the header they need.
qt_configure_options() {
    printf '%s\n' \
        -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF \
        -DQT_BUILD_TESTS=OFF \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DFEATURE_sql=OFF \
        -DFEATURE_network=OFF \
        -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF \
        -DFEATURE_concurrent=OFF \
        -DFEATURE_xml=OFF \
        -DFEATURE_direct2d=OFF \
        -DFEATURE_directwrite3=OFF \
        -DFEATURE_jpeg=OFF \
        -DFEATURE_tabletevent=OFF
}

# What Qt's build depends on: its options and the toolchain file's settings.
# Comments and blank lines are no part of it, so editing them keeps a kept
# build (stamps written before held the whole file; they compare the same).
qt_build_stamp() {
    { qt_configure_options; cat "$1"; } | stamp_settings
}

stamp_settings() {
    sed -E -e 's/[[:space:]]+$//' -e '/^[[:space:]]*(#|$)/d'
}

# The lines in which the kept Qt's stamp and this checkout's differ.
qt_stamp_difference() {
    local stamp=$1/.tirmuna-qt-options
    if [[ ! -f $stamp ]]; then
        echo "  it has no $stamp"
        return 1
    fi
    diff --label "kept Qt" --label "this checkout" -U0 <(stamp_settings <"$stamp") <(qt_build_stamp "$2") |
        sed -n -E '/^(---|\+\+\+) /d; s/^([-+])/  \1 /p'
}

qt_is_built() {
    [[ -f $1/.tirmuna-qt-options ]] && qt_stamp_difference "$1" "$2" >/dev/null
}

build_qt() {
    local cache=$1 prefix=$2 toolchain=$3
    if qt_is_built "$prefix" "$toolchain"; then
        echo "Reusing the cross-built Qt in $prefix"
        add_qt_translation "$prefix"
        return 0
    fi

    mkdir -p "$cache"
    local sources=$cache/sources
    if [[ ! -f $sources/CMakeLists.txt ]]; then
        enable_source_packages
        local download=$cache/download
        rm -rf "$download" "$sources"
        mkdir -p "$download"
        # apt drops to its own user for downloads; let it write here.
        chmod 777 "$download"
        # The sources of the very Qt the Linux build uses.
        local version
        version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
        (cd "$download" && apt-get source --download-only "qt6-base=$version")
        (cd "$download" && dpkg-source --no-check -x ./qt6-base_*.dsc "$sources")
        rm -rf "$download" "$cache"/qt6-base_*
    fi
    grep -q 'QT_REPO_MODULE_VERSION "6.4.2"' "$sources/.cmake.conf"

    local build=$cache/build
    rm -rf "$build" "$prefix"
    local started=$SECONDS
    local -a opts
    mapfile -t opts < <(qt_configure_options)
    idle cmake -S "$sources" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "${opts[@]}"
    idle cmake --build "$build" --parallel 2
    idle cmake --install "$build"
    add_qt_translation "$prefix"
    qt_build_stamp "$toolchain" >"$prefix/.tirmuna-qt-options"
    echo "Cross-built Qt in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
    rm -rf "$build"
}

# Qt's own words in Chinese (context menus, standard buttons): the Debian
# translation file is the same for every platform.
add_qt_translation() {
    mkdir -p "$1/translations"
    cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$1/translations/"
}

# Source packages are off on a fresh system: add deb-src to the existing
# Debian entry rather than inventing a mirror.
enable_source_packages() {
    if apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base'; then
        return 0
    fi
    local deb822=/etc/apt/sources.list.d/debian.sources
    if [[ -f $deb822 ]]; then
        sed -i -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "$deb822"
    else
        sed -n -E 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/tirmuna-deb-src.list
    fi
    apt-get -o DPkg::Lock::Timeout=900 update
}

# Wine in a prefix of its own inside the build folder, quiet, and without the
# .NET and HTML engines it would otherwise offer to download.
use_wine() {
    local out=$1 qt_prefix=$2
    # Wine would quietly load its own copy of some DLLs the folder ships
    # (its user32 imports a zlib1.dll of its own): the checks run ours, and
    # Wine's own programs, which find none of ours, keep Wine's. No desktop
    # menu entries in the real $HOME either.
    local shipped
    shipped=$(shipped_dlls | tr '\n' , )
    export WINEPREFIX=$out/wine WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;${shipped%,}=n,b"
    # Wine hands arguments and file names over as UTF-8 only in a UTF-8 locale.
    export LC_ALL=C.UTF-8
    # Wine keeps QT_* variables from Windows programs but passes WINEQT_* ones
    # on without the WINE. Qt writes its messages, and a test its results, to
    # the debugger rather than to a pipe unless told otherwise.
    export WINEQT_FORCE_STDERR_LOGGING=1
    # Qt's offscreen platform on Windows reads fonts from one folder only
    # (Windows' own has Microsoft YaHei); Wine's has no Chinese face.
    export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\opentype\noto'
    unset LANG LANGUAGE
    # A Chinese display language for the checks that need one: Wine takes it
    # from the Unix locale, which must exist.
    export TIRMUNA_LOCPATH=$out/locale
    if [[ ! -d $TIRMUNA_LOCPATH/zh_CN.UTF-8 ]]; then
        mkdir -p "$TIRMUNA_LOCPATH"
        localedef -i zh_CN -f UTF-8 "$TIRMUNA_LOCPATH/zh_CN.UTF-8"
    fi
    local runtime winepath=
    for dir in "$qt_prefix/bin" "$(mingw_runtime_dir libstdc++-6.dll)" "$(mingw_runtime_dir libwinpthread-1.dll)"; do
        winepath+="Z:${dir//\//\\};"
    done
    export WINEPATH=${winepath%;}
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        DISPLAY= wineboot --init >/dev/null 2>&1 || true
        wineserver --wait
    fi
}

# The DLLs the folder ships, plugins included, as Wine names them.
shipped_dlls() {
    printf '%s\n' Qt6Core Qt6Gui Qt6Widgets qwindows qwindowsvistastyle \
        libstdc++-6 libgcc_s_seh-1 libwinpthread-1 libssp-0 zlib1
}

mingw_runtime_dir() {
    dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")"
}

# The program through its preset, its tests under Wine, then the folder the
# build system installs, its zip (CPack) and the setup program made from it.
build_program() {
    local root=$1 qt_prefix=$2
    local out=$root/build-windows
    local build=$out/build
    mkdir -p "$out"
    use_wine "$out" "$qt_prefix"

    # The skin packer runs at build time and the tests under CTest, both as
    # Windows programs, so the preset has CMake start them through Wine. It
    # names this checkout's MinGW toolchain file: Qt's own remembers the one
    # of the checkout that built Qt, which may be gone.
    (cd "$root" && TIRMUNA_WINDOWS_QT=$qt_prefix idle cmake --preset windows)
    idle cmake --build "$build" --parallel 2
    # Wine's user32 imports a zlib1.dll: found in System32 (Wine's own)
    # before PATH, unless the program's folder has ours, as the shipped one does.
    cp "$(mingw_runtime_dir zlib1.dll)/zlib1.dll" "$build/"

    # Every core and window test; the ones that need an X server are not
    # registered in a Windows build. Wine draws the windows of the Windows
    # platform test on an Xvfb of its own.
    (cd "$build" && "$root/tests/run-on-xvfb.sh" bash -c \
        'status=0; ctest --output-on-failure --timeout 900 || status=$?; wineserver --wait; exit $status')

    compare_with_linux "$root" "$out" "$build/tirmuna-query.exe"

    # The names come from the build, which has the one version text.
    local name version
    name=$(cpack_setting "$build" CPACK_PACKAGE_FILE_NAME)
    version=$(cpack_setting "$build" CPACK_PACKAGE_VERSION)
    local folder=$out/$name
    rm -rf "$folder" "$out/cpack"
    idle cmake --install "$build" --component windows --prefix "$folder" >/dev/null
    check_folder "$folder" "$version"
    (cd "$build" && idle cpack -B "$out/cpack" >/dev/null)
    mv "$out/cpack/$name.zip" "$out/$name.zip"
    rm -rf "$out/cpack"
    check_zip "$out/$name.zip" "$folder"
    echo "Built $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KiB)"

    local setup=$out/$name-setup.exe
    build_setup "$root" "$build" "$folder" "$build/setup" "$setup"
    echo "Built $setup ($(du -k "$setup" | cut -f1) KiB)"
    check_setup "$root" "$build" "$out" "$folder" "$setup"
}

cpack_setting() {
    sed -n "s/^set($2 \"\(.*\)\")\$/\1/p" "$1/CPackConfig.cmake"
}

# The zip holds the installed folder, file for file, under its name.
check_zip() {
    python3 - "$1" "$2" <<'PYTHON'
import sys, zipfile
from pathlib import Path
archive, folder = sys.argv[1], Path(sys.argv[2])
with zipfile.ZipFile(archive) as z:
    zipped = {i.filename: z.read(i) for i in z.infolist() if not i.is_dir()}
shipped = {f"{folder.name}/{p.relative_to(folder).as_posix()}": p.read_bytes()
           for p in folder.rglob("*") if p.is_file()}
differ = sorted(n for n in zipped.keys() | shipped.keys() if zipped.get(n) != shipped.get(n))
if differ:
    sys.exit(f"{archive} does not hold {folder} file for file: {differ[:5]}")
PYTHON
}

# Installs, upgrades and removes the setup program under Wine (see
# tests/windows/check_setup.py). The upgrade starts from an older build that
# shipped two files more, one in a folder of its own.
check_setup() {
    local root=$1 build=$2 out=$3 folder=$4 setup=$5
    local work=$out/setup-checks
    rm -rf "$work"
    mkdir -p "$work"
    cp -a "$folder" "$work/older"
    mkdir "$work/older/stale"
    echo old >"$work/older/stale/old.dll"
    echo old >"$work/older/old-notes.txt"
    build_setup "$root" "$build" "$work/older" "$work/older-lists" "$work/older-setup.exe"
    local publisher
    publisher=$(sed -n 's/^TIRMUNA_PUBLISHER_SITE_NAME:STRING=//p' "$build/CMakeCache.txt")
    "$root/tests/run-on-xvfb.sh" /usr/bin/python3 "$root/tests/windows/check_setup.py" \
        "$setup" "$work/older-setup.exe" "$folder" "$out/linux/src/cli/tirmuna-query" \
        "$build/lnkinfo.exe" "$publisher" "$work" "$build/tests/bait.dll" "$build/tests/baitplatform.dll"
}

# The setup program installs exactly the files of the folder the zip is made
# of: the lists it includes are written from that folder, never kept by hand.
build_setup() {
    local root=$1 build=$2 folder=$3 lists=$4 setup=$5
    mkdir -p "$lists"
    write_setup_lists "$folder" "$lists"
    idle makensis -V2 -INPUTCHARSET UTF8 \
        "-DPRODUCT=$build/dist/setup-product.nsh" \
        "-DFILES=$lists/files.nsh" \
        "-DCHECKS=$lists/checks.nsh" \
        "-DREMOVALS=$lists/removals.nsh" \
        "-DOUTFILE=$setup" \
        "$root/dist/windows/tirmuna-setup.nsi"
}

# A relative path as NSIS text: Windows separators, and $ (which starts a
# variable there) doubled.
nsis_path() {
    local text=${1//\$/\$\$}
    printf '%s' "${text//\//\\}"
}

# files.nsh writes each folder and file, checks.nsh tests beforehand that each
# can be written, removals.nsh removes them again.
write_setup_lists() {
    local folder=$1 lists=$2 path source dir outdir=none i
    local files=$lists/files.nsh checks=$lists/checks.nsh removals=$lists/removals.nsh
    local -a paths dirs
    if [[ -e $folder/uninstall.exe ]]; then
        echo "The folder must not hold a file named like the uninstaller: $folder/uninstall.exe" >&2
        return 1
    fi
    # Grouped by folder, so each folder is entered once.
    mapfile -t paths < <(cd "$folder" && find . -type f -printf '%h\t%P\n' | LC_ALL=C sort | cut -f2)
    mapfile -t dirs < <(cd "$folder" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort)
    : >"$files"
    : >"$checks"
    : >"$removals"
    for dir in "${dirs[@]}"; do
        printf '!insertmacro CHECK_FOLDER "%s"\n' "$(nsis_path "$dir")" >>"$checks"
    done
    for path in "${paths[@]}"; do
        dir=${path%/*}
        [[ $dir == "$path" ]] && dir=
        if [[ $dir != "$outdir" ]]; then
            printf '!insertmacro INSTALL_FOLDER "$INSTDIR%s"\n' "$(nsis_path "${dir:+/$dir}")" >>"$files"
            outdir=$dir
        fi
        source=$folder/$path
        printf '!insertmacro INSTALL_FILE "%s" "$INSTDIR\\%s"\n' "${source//\$/\$\$}" "$(nsis_path "$path")" >>"$files"
        printf '!insertmacro CHECK_FILE "%s"\n' "$(nsis_path "$path")" >>"$checks"
        printf 'Delete "$INSTDIR\\%s"\n' "$(nsis_path "$path")" >>"$removals"
    done
    # Deepest folders first; each goes only when empty.
    for ((i = ${#dirs[@]} - 1; i >= 0; i--)); do
        printf 'RMDir "$INSTDIR\\%s"\n' "$(nsis_path "${dirs[i]}")" >>"$removals"
    done
}

# The Windows command prints what the Linux one does, with CR LF line ends;
# its listings are the same bytes.
compare_with_linux() {
    local root=$1 out=$2 exe=$3
    local linux=$out/linux
    idle cmake -S "$root" -B "$linux" -DBUILD_TESTING=OFF >/dev/null
    idle cmake --build "$linux" --parallel 2 --target tirmuna-query >/dev/null
    local query=柿子和螃蟹 got=$out/query-windows.txt want=$out/query-linux.txt listing
    "$linux/src/cli/tirmuna-query" "$query" | sed 's/$/\r/' >"$want"
    wine "$exe" "$query" >"$got"
    cmp "$want" "$got"
    for listing in --lines --pairs; do
        "$linux/src/cli/tirmuna-query" "$listing" >"$want"
        wine "$exe" "$listing" >"$got"
        cmp "$want" "$got"
    done
    echo "tirmuna-query.exe $query: the Linux build's bytes, with CR LF line ends; --lines, --pairs: the same bytes"
}

# Every DLL the folder's files import is in the folder or part of Windows,
# every DLL it ships is one the checks force Wine to load, and the command
# runs from the folder alone.
check_folder() {
    local folder=$1 version=$2 missing=0 file dll
    local system32=$WINEPREFIX/drive_c/windows/system32
    for file in "$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll; do
        while read -r dll; do
            # API sets are names the Windows loader resolves, not files.
            [[ ${dll,,} == api-ms-win-* || ${dll,,} == ext-ms-win-* ]] && continue
            [[ -n $(find "$folder" "$system32" -maxdepth 1 -iname "$dll" -print -quit) ]] && continue
            echo "$file needs $dll, which is not in the folder" >&2
            missing=1
        done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
    done
    # Wine is told to load each DLL the folder ships from the folder.
    local -A forced=()
    for dll in $(shipped_dlls); do
        forced[${dll,,}]=1
    done
    for file in "$folder"/*.dll "$folder"/*/*.dll; do
        dll=$(basename "$file" .dll)
        [[ -n ${forced[${dll,,}]:-} ]] && continue
        echo "$file is shipped but not named in shipped_dlls, so Wine may load its own" >&2
        missing=1
    done
    ((missing == 0))
    (cd "$folder" && WINEPATH= wine ./tirmuna-query.exe --version | tr -d '\r' | grep -qx "tirmuna-query $version")
}

# Ends here even if this file is edited while it runs.
main "$@"
exit
