#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Every DLL the Windows folder's files import is in the folder or part of
# Windows, every DLL it ships is one Wine is told to load from the folder, and
# the command runs from the folder alone. Run through cmake/wine-run.sh --env.
#   check_folder.sh FOLDER VERSION SHIPPED_DLL...
set -euo pipefail
folder=$1 version=$2
shift 2
missing=0
system32=$WINEPREFIX/drive_c/windows/system32
for file in "$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll; do
    while read -r dll; do
        # API sets are names the Windows loader resolves, not files.
        [[ ${dll,,} == api-ms-win-* || ${dll,,} == ext-ms-win-* ]] && continue
        [[ -n $(find "$folder" "$system32" -maxdepth 1 -iname "$dll" -print -quit) ]] && continue
        echo "$file needs $dll, which is not in the folder" >&2
        missing=1
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
declare -A forced=()
for dll in "$@"; do
    forced[${dll,,}]=1
done
for file in "$folder"/*.dll "$folder"/*/*.dll; do
    dll=$(basename "$file" .dll)
    [[ -n ${forced[${dll,,}]:-} ]] && continue
    echo "$file is shipped but not named in TIRMUNA_WINDOWS_DLLS (cmake/WindowsRun.cmake), so Wine may load its own" >&2
    missing=1
done
((missing == 0))
(cd "$folder" && WINEPATH= wine ./tirmuna-query.exe --version | tr -d '\r' | grep -qx "tirmuna-query $version")
echo "$folder: every DLL imported is shipped or Windows' own; tirmuna-query $version runs from the folder alone"
