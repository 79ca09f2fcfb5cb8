#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitizers/ and runs every test there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The publisher's site name here would break a string literal pasted into
# source, so the window tests check that it comes through as plain text.
cmake -S . -B build-sanitizers -DCMAKE_BUILD_TYPE=Debug \
    -DTIRMUNA_PUBLISHER_SITE_NAME='站点 "引号" \ ") + qgetenv("HOME") + QStringLiteral(" <b>粗</b> ${HOME};' \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-sanitizers --parallel "$(nproc)"
export ASAN_OPTIONS="strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The desktop tests drive the same code through outside daemons; scripts/test.sh runs them.
ctest --test-dir build-sanitizers --output-on-failure --parallel "$(nproc)" --label-exclude "desktop|xcb"
# On xcb, libxkbcommon-x11 hands strndup() a keymap name that is not
# NUL-terminated within its length, which strict string checks report, and
# libdbus keeps a buffer to the end; neither is ours.
ASAN_OPTIONS="detect_stack_use_after_return=1" LSAN_OPTIONS="suppressions=$PWD/tests/xcb-leaks.supp" \
    ctest --test-dir build-sanitizers --output-on-failure --parallel "$(nproc)" --label-regex xcb
