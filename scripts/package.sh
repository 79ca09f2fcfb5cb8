#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages from the committed tree, the
# way the archive does: first ../tirmuna_<upstream>.orig.tar.gz (git archive,
# without debian/), then dpkg-buildpackage -us -uc, which leaves the .dsc,
# .debian.tar.xz, .deb files, .buildinfo and .changes beside the checkout,
# with the build log as ../tirmuna_<version>_<arch>.build. The version is
# scripts/package-version.sh's: a release on a tagged commit, a snapshot on
# any other, whose changelog entry is added for the build and taken out after.
# An orig tarball of the same name that differs is never overwritten: the
# archive takes one tarball per version. It builds and tests with as many
# jobs as there are processors; extra arguments go to dpkg-buildpackage.
set -euo pipefail
cd "$(dirname "$0")/.."

# fakeroot: Debian 12's dpkg runs the binary targets under it.
bash scripts/deps.sh dpkg-dev git fakeroot
# The Build-Depends in debian/control, those that are missing.
bash scripts/deps.sh

version=$(bash scripts/package-version.sh)
upstream=${version%-*}
orig=../tirmuna_$upstream.orig.tar.gz

# The same commit always gives the same tarball (git archive sets every time
# stamp from the commit, gzip -n leaves out the name and time).
made=$(mktemp ../.tirmuna-orig.XXXXXX)
trap 'rm -f "$made"' EXIT
git archive --format=tar --prefix="tirmuna-$upstream/" HEAD -- . ':(exclude)debian' | gzip -9n >"$made"
if [[ -e $orig ]] && ! cmp -s "$made" "$orig"; then
    echo "package.sh: $orig exists and differs from the one HEAD makes; not overwriting it" >&2
    echo "  (a new commit needs a new version: tag a release, or build the snapshot of a later commit)" >&2
    exit 1
fi
mv "$made" "$orig"

if [[ $version != "$(dpkg-parsechangelog -S Version)" ]]; then
    # A snapshot: the top changelog entry with the snapshot's version, a line
    # naming the commit and the commit's date (the build's time stamps come
    # from it), for this build only. It stays one entry, so a first upload's
    # snapshot is still a first upload.
    git diff --quiet HEAD -- debian/changelog ||
        { echo "package.sh: debian/changelog has changes not committed" >&2; exit 1; }
    trap 'rm -f "$made"; git checkout -q HEAD -- debian/changelog' EXIT
    git show HEAD:debian/changelog |
        awk -v version="$version" -v commit="$(git rev-parse HEAD)" -v date="$(LC_ALL=C TZ=UTC git log -1 --date=format-local:"%a, %d %b %Y %H:%M:%S +0000" --format=%cd HEAD)" '
            entry == 0 && /^tirmuna \(/ { sub(/\([^)]*\)/, "(" version ")"); entry = 1; print; next }
            entry == 1 && /^$/ { blanks++; next }
            entry == 1 && /^ -- / {
                print "  * Snapshot of commit " commit "."
                print ""
                sub(/>  .*$/, ">  " date)
                entry = 2
                blanks = 0
            }
            { for (; blanks > 0; blanks--) print ""; print }' >debian/changelog.new
    mv debian/changelog.new debian/changelog
fi
dpkg-buildpackage -us -uc --jobs-try=auto "$@" 2>&1 | tee "../tirmuna_${version}_$(dpkg --print-architecture).build"
