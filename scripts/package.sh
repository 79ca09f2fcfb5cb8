#!/usr/bin/env bash
# Builds the Debian package into build/ (tirmuna_<version>_<arch>.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps works out the Qt and C++ runtime dependencies.
dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q 'install ok installed' ||
    { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends dpkg-dev; }
bash scripts/build.sh
(cd build && cpack -G DEB)
ls build/tirmuna_*.deb
