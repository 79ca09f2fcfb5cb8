#!/usr/bin/env bash
# Builds the Debian package into build/ (tirmuna_<version>_<arch>.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (with file) works out the Qt and C++ runtime dependencies.
bash scripts/deps.sh dpkg-dev file
bash scripts/build.sh
(cd build && cpack -G DEB)
ls build/tirmuna_*.deb
