#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Checks that no ELF file makes the dynamic loader look for libraries in a
# folder that depends on where the program is started from. Every RUNPATH and
# RPATH entry must be an absolute path or start with $ORIGIN; the loader reads
# an empty entry (as in "::") as the current directory, so a stray library
# there would be loaded and run.
#
# usage: scripts/check-runpath.sh [FILE-OR-FOLDER...]   (default: build/)
# Prints one line per problem and a summary; exits non-zero on any problem or
# when it found no ELF file to check.
set -euo pipefail

(($#)) || set -- "$(dirname "$0")/../build"

problems=0
checked=0

check_entries() {
    local file=$1 tag=$2 value=$3 rest entry empty=0 relative=()
    rest=$value:
    while [[ -n $rest ]]; do
        entry=${rest%%:*}
        rest=${rest#*:}
        if [[ -z $entry ]]; then
            empty=$((empty + 1))
        elif [[ $entry != /* && ! $entry =~ ^\$(ORIGIN|\{ORIGIN\})(/|$) ]]; then
            relative+=("$entry")
        fi
    done
    if ((empty)); then
        printf 'FAIL  %s: %s [%s] has %d empty entries, each read as the current directory\n' \
            "$file" "$tag" "$value" "$empty"
        problems=$((problems + 1))
    fi
    if ((${#relative[@]})); then
        printf 'FAIL  %s: %s [%s] has relative entries: %s\n' "$file" "$tag" "$value" "${relative[*]}"
        problems=$((problems + 1))
    fi
}

while IFS= read -r -d '' file; do
    [[ $(head -c 4 "$file") == $'\x7fELF' ]] || continue
    checked=$((checked + 1))
    dynamic=$(readelf -d "$file" 2>/dev/null) || continue
    while IFS=$'\t' read -r tag value; do
        check_entries "$file" "$tag" "$value"
    done < <(sed -n 's/^.*(\(RUNPATH\|RPATH\)) *Library r[a-z]*path: \[\(.*\)\]$/\1\t\2/p' <<<"$dynamic")
done < <(find "$@" -type f \( -perm /111 -o -name '*.so' -o -name '*.so.*' \) -print0)

if ((checked == 0)); then
    echo "FAIL  no ELF file found in: $*"
    exit 1
fi
if ((problems)); then
    echo "FAIL  $problems run paths depend on the current directory ($checked ELF files checked)"
    exit 1
fi
echo "ok    $checked ELF files: every RUNPATH/RPATH entry is absolute or \$ORIGIN-based"
