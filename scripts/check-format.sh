#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Checks that every C++ file git tracks is laid out as .clang-format says.
# Prints each line that would change and exits non-zero on any difference.
# To apply the layout instead: cmake --build build --target format
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh --with ci

# The rule is tuned for Debian 12's clang-format 14; other versions break some
# lines differently, so a failure under them may not be a fault of the code.
version=$(clang-format --version)
[[ $version =~ version\ 14\. ]] || echo "note: the layout is checked against clang-format 14; this is $version" >&2

# The same check as the build's target check-format, without a build folder.
cmake -DMODE=check-format -DCLANG_FORMAT="$(command -v clang-format)" -DSOURCE_DIR="$PWD" -P cmake/Format.cmake
echo "format: every C++ file matches .clang-format"
