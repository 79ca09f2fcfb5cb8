#!/usr/bin/env bash
# Builds the Debian source and binary packages from the committed tree, the
# way the archive does: first ../tirmuna_<version>.orig.tar.gz (git archive,
# without debian/), then dpkg-buildpackage -us -uc, which leaves the .dsc,
# .debian.tar.xz, .deb files, .buildinfo and .changes beside the checkout,
# with the build log as ../tirmuna_<version>_<arch>.build. It builds and
# tests with as many jobs as there are processors; extra arguments go to
# dpkg-buildpackage.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh dpkg-dev git
# The Build-Depends in debian/control, those that are missing.
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=900 update
    apt-get -o DPkg::Lock::Timeout=900 build-dep -y --no-install-recommends ./
fi

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
# The same commit always gives the same tarball (git archive sets every time
# stamp from the commit, gzip -n leaves out the name and time).
git archive --format=tar --prefix="tirmuna-$upstream/" HEAD -- . ':(exclude)debian' |
    gzip -9n >"../tirmuna_$upstream.orig.tar.gz"
dpkg-buildpackage -us -uc --jobs-try=auto "$@" 2>&1 | tee "../tirmuna_${version}_$(dpkg --print-architecture).build"
