#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# The Windows build, made and checked on Debian 12: makes sure the cross-built
# Qt is there (built once from Debian's own sources, kept in a cache folder),
# then hands over to the build system: the windows presets build the programs,
# their tests, the zip and the setup, and run every check under Wine.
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
    cd "$root"
    export TIRMUNA_WINDOWS_QT=$qt_prefix
    # TIRMUNA_CONFIGURE_PRESET=ci (CI) configures windows-ci: the same folder,
    # with warnings as errors.
    idle cmake --preset "windows${TIRMUNA_CONFIGURE_PRESET:+-$TIRMUNA_CONFIGURE_PRESET}"
    idle cmake --build --preset windows --parallel 2
    ctest --preset windows
}

# Long builds only take idle processor time on a shared machine.
idle() { nice -n 19 ionice -c3 "$@"; }

# What the Linux build needs (its tirmuna-query is the yardstick), the cross
# tools, Wine and the tools to unpack Qt's sources: debian/control's
# Build-Depends with the profile pkg.tirmuna.windows.
install_tools() {
    bash "$1/scripts/deps.sh" --with windows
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
        local download=$cache/download
        rm -rf "$download" "$sources"
        # apt drops to its own user, _apt, for downloads: the folder is that
        # user's alone.
        install -d -m 0700 -o _apt "$download"
        # The sources of the very Qt the Linux build uses: apt checks them
        # against the archive's signed index, dpkg-source each file against
        # the checksums of the .dsc.
        local version
        version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
        source_apt "$cache/apt" update
        (cd "$download" && source_apt "$cache/apt" source --download-only "qt6-base=$version")
        (cd "$download" && dpkg-source -x ./qt6-base_*.dsc "$sources")
        rm -rf "$download"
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

# apt with a sources list of its own in DIR: deb-src entries for the Debian
# archives the machine's own sources name (read by apt itself, through
# Dir::Etc::sourcelist and sourceparts), with their lists and caches in DIR
# too, so nothing of the machine's apt changes.
source_apt() {
    local dir=$1
    shift
    if [[ ! -f $dir/sources.list ]]; then
        mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
        local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
        apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
            'Created-By: Packages' 'Origin: Debian' | sort -u |
            while read -r uri release component; do
                echo "deb-src [signed-by=$keyring] $uri $release $component"
            done >"$dir/sources.list.new"
        [[ -s $dir/sources.list.new ]] || { echo "The machine's apt sources name no Debian archive" >&2; return 1; }
        mv "$dir/sources.list.new" "$dir/sources.list"
    fi
    apt-get -o DPkg::Lock::Timeout=900 \
        -o Dir::Etc::sourcelist="$dir/sources.list" -o Dir::Etc::sourceparts="$dir/sources.list.d" \
        -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" "$@"
}

# Ends here even if this file is edited while it runs.
main "$@"
exit
