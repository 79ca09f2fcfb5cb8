#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Prints the Debian version of the package scripts/package.sh makes from
# HEAD. The program's own version text never changes (1.0.20131128); the
# Debian version is that text and a suffix, from the top entry of
# debian/changelog:
#   - a release, 1.0.20131128+1-1, when HEAD carries the tag upstream/1.0.20131128+1;
#   - after that release, a snapshot, 1.0.20131128+1+gitYYYYMMDD.HHMMSS.<hash>-1,
#     which sorts above the release and below the next one (+2);
#   - before the release is tagged, 1.0.20131128+1~gitYYYYMMDD.HHMMSS.<hash>-1,
#     which sorts below it.
# YYYYMMDD.HHMMSS is the commit's time (UTC), so that two snapshots of one day
# sort as they were committed, and <hash> its abbreviated id; the same commit
# always gives the same version.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
revision=${version##*-}
tag=upstream/$upstream
if [[ -n $(git tag --list --points-at HEAD "$tag") ]]; then
    echo "$version"
    exit 0
fi
if git rev-parse -q --verify "refs/tags/$tag" >/dev/null; then
    separator=+
else
    separator='~'
fi
snapshot=$(TZ=UTC git log -1 --format=%cd.%h --abbrev=10 --date=format-local:%Y%m%d.%H%M%S HEAD)
echo "$upstream${separator}git$snapshot-$revision"
