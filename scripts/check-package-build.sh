#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Checks the source package scripts/package.sh left beside the checkout with
# Debian's own tools, the way the archive and its builders do:
#   1. sbuild --chroot-mode=unshare builds it in clean chroots of Debian 12,
#      13 and unstable at once: build-essential and the Build-Depends only, no
#      network, as a user without privileges, the tests run, and CI passed
#      through (set, as in CI, a test whose tool is missing fails);
#   2. unstable's lintian --pedantic, in an unstable chroot, checks unstable's
#      build: no error or warning;
#   3. piuparts installs and purges this machine's release's package;
#   4. autopkgtest (the null runner: this machine) runs debian/tests against
#      that package installed, the desktop tests among them;
#   5. reprotest builds the source twice, varying what it can here, and
#      diffoscope compares the two.
# The chroots are scripts/chroot.sh's, kept for the day. Needs root
# (chroots, namespaces, installing the package); meant for CI and throw-away
# machines. TIRMUNA_PACKAGE_SUITES picks other releases (default: bookworm
# trixie sid); TIRMUNA_PACKAGE_JOBS the jobs of each build (default: the
# processors shared between the builds).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
# sudo: reprotest's change of user.
bash scripts/deps.sh mmdebstrap sbuild uidmap piuparts autopkgtest reprotest disorderfs faketime sudo fakeroot \
    diffoscope-minimal locales
source scripts/chroot.sh

version=$(bash scripts/package-version.sh)
arch=$(dpkg --print-architecture)
dsc=$(realpath "../tirmuna_$version.dsc")
first=$(dirname "$dsc")
here=$(. /etc/os-release && echo "$VERSION_CODENAME")
read -ra suites <<<"${TIRMUNA_PACKAGE_SUITES:-bookworm trixie sid}"
jobs=${TIRMUNA_PACKAGE_JOBS:-$(( $(nproc) / ${#suites[@]} > 0 ? $(nproc) / ${#suites[@]} : 1 ))}
distribution=$(dpkg-parsechangelog -S Distribution)
work=$(mktemp -d /var/tmp/tirmuna-check.XXXXXX)
# --one-file-system: never follow a mount left inside a chroot.
trap 'rm -rf --one-file-system "$work"' EXIT

# The source package's files: the .dsc and the ones it names.
source_files() {
    echo "$dsc"
    sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* //p' "$dsc" | sed "s|^|$first/|"
}
mapfile -t files < <(source_files)

# sbuild's unshare mode maps the chroot's users onto root's subordinate ids.
if ! grep -q '^root:' /etc/subuid 2>/dev/null || ! grep -q '^root:' /etc/subgid 2>/dev/null; then
    usermod --add-subuids 200000-265535 --add-subgids 200000-265535 root
fi
# sbuild passes a fixed list of variables to the build; CI is added to it.
cat >"$work/sbuild.conf" <<'EOF'
use Dpkg::BuildInfo;
$environment_filter = [Dpkg::BuildInfo::get_build_env_allowed(), '^CI$'];
1;
EOF

# 1. One build per release, in parallel; each log is kept beside the packages.
started=$SECONDS
declare -A pids
for suite in "${suites[@]}"; do
    tarball=$(chroot_tarball "$suite" buildd tar "" --variant=buildd)
    mkdir "$work/$suite"
    # --dist only names the .changes' distribution (the tarball is the
    # chroot): the changelog's, as for an upload.
    SBUILD_CONFIG=$work/sbuild.conf sbuild --chroot-mode=unshare --chroot="$tarball" \
        --dist="$distribution" \
        --no-run-lintian --no-run-piuparts --no-run-autopkgtest --no-source-only-changes \
        --jobs="$jobs" --build-dir="$work/$suite" "$dsc" >"$work/$suite.sbuild" 2>&1 &
    pids[$suite]=$!
done
failed=0
for suite in "${suites[@]}"; do
    log=$first/tirmuna_${version}_$arch.$suite.build
    status=0
    wait "${pids[$suite]}" || status=$?
    cp "$work/$suite/tirmuna_${version}_$arch.build" "$log" 2>/dev/null || cp "$work/$suite.sbuild" "$log"
    if ((status)); then
        grep -E '\*\*\*Failed|Failed  |tests failed|^FAIL' "$log" | head -n 40 || tail -n 60 "$log"
        echo "FAIL  sbuild $suite (status $status; log in $log)"
        failed=1
    else
        echo "ok    sbuild $suite: built in a clean chroot without network ($(grep -m1 -oE '[0-9]+% tests passed.*' "$log" || echo 'tests not run: nocheck'))"
    fi
done
((failed == 0)) || exit 1
echo "      the builds took $((SECONDS - started)) s"
for suite in "${suites[@]}"; do
    for deb in "$work/$suite"/*.deb; do
        [[ -f $first/${deb##*/} ]] || continue
        cmp -s "$deb" "$first/${deb##*/}" && same="the same as" || same="not the same as"
        echo "      $suite's ${deb##*/} is $same the first build's"
    done
done

# 2. The archive's lintian, on the archive's release. The one override (no ITP
# to close) says why in debian/tirmuna.lintian-overrides.
if [[ -d $work/sid ]]; then
    started=$SECONDS
    root=$work/lintian
    mkdir "$root"
    tar -C "$root" -xf "$(chroot_tarball sid lintian tar "" --variant=apt --include=lintian)"
    mkdir "$root/packages"
    cp "$work/sid"/*.deb "$work/sid"/*.changes "$work/sid"/*.buildinfo "${files[@]}" "$root/packages/"
    status=0
    out=$(in_chroot "$root" lintian --fail-on error,warning --display-info --pedantic --show-overrides \
        "/packages/${dsc##*/}" "/packages/tirmuna_${version}_$arch.changes" 2>&1) || status=$?
    grep -v '^running with root privileges is not recommended!$' <<<"$out" || true
    rm -rf --one-file-system "$root"
    ((status == 0)) || { echo "FAIL  unstable's lintian (status $status)"; exit 1; }
    echo "ok    unstable's lintian --pedantic: no errors or warnings ($((SECONDS - started)) s)"
fi

# This machine's release's package, for piuparts and autopkgtest.
[[ -d $work/$here ]] || { echo "FAIL  no build for this machine's release, $here"; exit 1; }
deb=$work/$here/tirmuna_${version}_$arch.deb

# 3. piuparts: installs the package into a minimal chroot, then removes and purges it.
started=$SECONDS
piuparts_base=$(chroot_tarball "$here" piuparts-base tar.gz "" --variant=minbase)
if ! piuparts --basetgz="$piuparts_base" --keep-sources-list --tmpdir="$work" \
    --log-file="$work/piuparts.log" "$deb" >/dev/null 2>&1; then
    tail -n 60 "$work/piuparts.log"
    echo "FAIL  piuparts"
    exit 1
fi
grep -E '^[0-9hms.]+ (INFO|PASS)' "$work/piuparts.log" | grep -E 'PASS|Installation of|Removing|Purging' | cut -c1-160 || true
echo "ok    piuparts: the package installs and purges cleanly ($((SECONDS - started)) s)"

# 4. The package's own tests (debian/tests), on this machine with the package
# installed: the null runner, as the desktop tests need this machine's X
# server, buses and input-method daemons to start and stop freely.
started=$SECONDS
status=0
autopkgtest --output-dir="$work/autopkgtest" "$deb" "$dsc" -- null >"$work/autopkgtest.log" 2>&1 || status=$?
cp "$work/autopkgtest.log" "$first/tirmuna_${version}_$arch.autopkgtest.log"
grep -E '^[a-z0-9-]+ +(PASS|FAIL|SKIP|FLAKY|ERROR)' "$work/autopkgtest.log" || true
((status == 0)) || { tail -n 80 "$work/autopkgtest.log"; echo "FAIL  autopkgtest (status $status)"; exit 1; }
echo "ok    autopkgtest: every test in debian/tests passes against the installed package ($((SECONDS - started)) s)"

# 5. Two builds of the source on this machine, the second varying every
# variation reprotest has that applies here: environment variables, the build
# path, the kernel name and version reported (setarch), address-space
# randomisation, the number of processors, the time (faketime, months
# ahead), the user and group, the file order (disorderfs), the host and domain
# names, $HOME, the locale, $PATH, the time zone and the umask. Both skip the
# tests (nocheck, which must not change the package either): libfaketime
# breaks Qt's timed waits; the sbuild builds ran them.
started=$SECONDS
# disorderfs mounts as the build's user, which needs /dev/fuse open to all
# users, as Debian's udev rules leave it; a container may make it root's alone.
[[ $(stat -c %a /dev/fuse) == 666 ]] || chmod 0666 /dev/fuse
id tirmuna-build >/dev/null 2>&1 ||
    useradd --system --user-group --home-dir /nonexistent --shell /bin/sh tirmuna-build
# reprotest copies the folder it is given, and what the build leaves beside
# it (../*.deb) is compared: the unpacked source, alone in a folder. The
# build is debian/rules' own targets: dpkg-buildpackage, run as another user,
# may not put its .buildinfo into reprotest's folder.
mkdir "$work/reprotest-source"
dpkg-source -x "$dsc" "$work/reprotest-source/tirmuna" >/dev/null
# reprotest (0.7.23 here) runs every sudo with -h localhost, which sudo
# refuses outside -l since 1.9.13; this sudo leaves that option out.
mkdir "$work/bin"
printf '%s\n' '#!/bin/sh' '[ "$1" = -h ] && [ "$2" = localhost ] && shift 2' 'exec /usr/bin/sudo "$@"' >"$work/bin/sudo"
chmod 755 "$work/bin/sudo"
status=0
(cd "$work/reprotest-source/tirmuna" && PATH=$work/bin:$PATH reprotest --verbosity 1 --min-cpus "$jobs" --store-dir="$work/reprotest" \
    --vary=user_group.available+=tirmuna-build:tirmuna-build --vary=domain_host.use_sudo=1 \
    -c "export DEB_BUILD_OPTIONS='nocheck parallel=$jobs' DEB_BUILD_PROFILES=nocheck; debian/rules build && fakeroot debian/rules binary" \
    . '../*.deb' -- null) >"$work/reprotest.log" 2>&1 || status=$?
cp "$work/reprotest.log" "$first/tirmuna_${version}_$arch.reprotest.log"
if ((status)); then
    tail -n 80 "$work/reprotest.log"
    echo "FAIL  reprotest (status $status; log in $first/tirmuna_${version}_$arch.reprotest.log)"
    exit 1
fi
grep -E '^Reproduction successful|^=+ Reproduction' "$work/reprotest.log" || true
echo "ok    reprotest: both builds give the same packages ($((SECONDS - started)) s)"
