#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with Clang into ./build-fuzz (the fuzz preset)
# and runs each one for SECONDS (default 30) on a scratch copy of its seed
# corpus, so the seeds in fuzz/corpus stay as they are. Fails if any target crashes or breaks one
# of its checks; the input that did it is kept in build-fuzz/crashes/.
#
# usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
if [[ ! $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi

bash scripts/deps.sh
bash scripts/deps.sh clang libclang-rt-14-dev

cmake --preset fuzz
cmake --build --preset fuzz --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export UBSAN_OPTIONS=print_stacktrace=1

# The search takes whole pastes: room for a million bytes (500,000 code
# units), and a seed of 50,000 joiners to grow floods from, which mutation
# alone would take far longer than a run to build. A seed of the full length
# would cut a 20-second run to a few hundred inputs (about 5 a second under
# the sanitizers); with this one it gets through some ten thousand. The text
# routines' reference versions are quadratic, so they keep libFuzzer's own
# length.
declare -A max_len=([text]=0 [search]=1000000)
declare -A flood=([text]=0 [search]=50000)

failed=()
for name in text search; do
    corpus="$work/$name"
    crashes="build-fuzz/crashes/$name"
    cp -r "fuzz/corpus/$name" "$corpus"
    if ((flood[$name])); then
        perl -e 'print "+\0" x $ARGV[0]' "${flood[$name]}" >"$corpus/joiner-flood" # "+" in UTF-16LE
    fi
    rm -rf "$crashes"
    mkdir -p "$crashes"
    echo "== fuzz_$name for ${seconds}s"
    if ! "build-fuzz/fuzz/fuzz_$name" "$corpus" -dict=fuzz/utf16.dict -max_len="${max_len[$name]}" \
        -max_total_time="$seconds" -timeout=10 -artifact_prefix="$crashes/" -print_final_stats=1; then
        failed+=("fuzz_$name")
        # The input is UTF-16LE; show it readably too, for the CI log.
        for f in "$crashes"/*; do
            [[ -f $f ]] || continue
            echo "== crash input $f"
            od -An -tx1 "$f" | head -n 8
            iconv -f UTF-16LE -t UTF-8 "$f" 2>/dev/null | head -c 400 && echo || true
        done
    fi
done

if ((${#failed[@]})); then
    echo "fuzzing failed: ${failed[*]} (inputs in build-fuzz/crashes/)" >&2
    exit 1
fi
echo "fuzzing passed: no crash or failed check in ${seconds}s per target"
