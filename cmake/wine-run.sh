#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Runs a Windows program of the cross build under Wine, with the environment
# the build and its tests need; CMake starts every Windows program through it
# (CMAKE_CROSSCOMPILING_EMULATOR, set by cmake/WindowsRun.cmake).
#
#   wine-run.sh SETTINGS PROGRAM.exe ARGUMENT...   the program under Wine
#   wine-run.sh SETTINGS --env COMMAND ARGUMENT... a host command (a check that
#                                                  starts wine itself) in the same environment
#
# SETTINGS is the file the configure step writes (wine-settings.sh in the build
# folder): the prefix, the folders of the DLLs, the DLLs shipped. WINEPATH is
# put together here, since its ';' would split a CMake list.
set -euo pipefail
# shellcheck source=/dev/null
source "$1"
shift

export WINEPREFIX=$tirmuna_wine_prefix WINEARCH=win64 WINEDEBUG=-all
# Wine would quietly load its own copy of some DLLs the folder ships (its
# user32 imports a zlib1.dll of its own): the checks run ours, and Wine's own
# programs, which find none of ours, keep Wine's. No .NET or HTML engine to
# offer, and no desktop menu entries in the real $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;${tirmuna_shipped_dlls}=n,b"
# Wine hands arguments and file names over as UTF-8 only in a UTF-8 locale.
export LC_ALL=C.UTF-8
unset LANG LANGUAGE
# Wine keeps QT_* variables from Windows programs but passes WINEQT_* ones on
# without the WINE. Qt writes its messages, and a test its results, to the
# debugger rather than to a pipe unless told otherwise.
export WINEQT_FORCE_STDERR_LOGGING=1
# Qt's offscreen platform on Windows reads fonts from one folder only
# (Windows' own has Microsoft YaHei); Wine's has no Chinese face.
export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\opentype\noto'
winepath=
for dir in "${tirmuna_wine_dll_dirs[@]}"; do
    winepath+="Z:${dir//\//\\};"
done
export WINEPATH=${winepath%;}

# A Chinese display language for the checks that need one: Wine takes it from
# the Unix locale, which must exist. Made once, under a lock: tests run in parallel.
export TIRMUNA_LOCPATH=$tirmuna_locale_dir
mkdir -p "$TIRMUNA_LOCPATH" "$WINEPREFIX"
if [[ ! -d $TIRMUNA_LOCPATH/zh_CN.UTF-8 || ! -f $WINEPREFIX/system.reg ]]; then
    (
        flock 9
        [[ -d $TIRMUNA_LOCPATH/zh_CN.UTF-8 ]] || localedef -i zh_CN -f UTF-8 "$TIRMUNA_LOCPATH/zh_CN.UTF-8"
        if [[ ! -f $WINEPREFIX/system.reg ]]; then
            DISPLAY= wineboot --init >/dev/null 2>&1 || true
            wineserver --wait
        fi
    ) 9>"$WINEPREFIX.lock"
fi

# The tests' X server (cmake/wine-session.sh), while it runs: Wine draws the
# windows of the Windows platform tests and the consoles on it. A host command
# started on an X server of its own keeps that one.
if [[ -s $tirmuna_wine_session ]]; then
    read -r display server <"$tirmuna_wine_session"
    if kill -0 "$server" 2>/dev/null && [[ ${1:-} != --env || -z ${DISPLAY:-} ]]; then
        export DISPLAY=:$display
    fi
fi

if [[ ${1:-} == --env ]]; then
    shift
    exec "$@"
fi
exec wine "$@"
