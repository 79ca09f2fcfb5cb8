#!/usr/bin/env bash
# Checks the packages scripts/package.sh left beside the checkout the way the
# archive and Debian's reproducible-builds work check a package:
#   1. builds the source package again in a clean chroot holding only
#      build-essential and the Build-Depends, without network, as a user
#      without privileges: a Build-Depends missing from debian/control fails
#      here even when this machine has the package;
#   2. runs piuparts (install, then purge) on the package that build made;
#   3. builds it a second time on this machine, without network, in a folder
#      of another name, as another user and group, with another time, time
#      zone, locale, umask and host name, and without the tests, and checks
#      that each .deb is byte for byte the first build's (diffoscope shows
#      what differs).
# The chroots come from the archive apt uses here (its sources files) and are
# kept for the day in /var/cache/tirmuna-debian (or $TIRMUNA_DEBIAN_CACHE).
# Needs root (chroots and namespaces); meant for CI and throw-away machines.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
bash scripts/deps.sh mmdebstrap piuparts diffoscope-minimal faketime locales

version=$(bash scripts/package-version.sh)
arch=$(dpkg --print-architecture)
dsc=$(realpath "../tirmuna_$version.dsc")
first=$(dirname "$dsc")
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
cache=${TIRMUNA_DEBIAN_CACHE:-/var/cache/tirmuna-debian}
work=$(mktemp -d /var/tmp/tirmuna-check.XXXXXX)
# --one-file-system: never follow a mount left inside a chroot.
trap 'rm -rf --one-file-system "$work"' EXIT

sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -s $f ]] && sources+=("$f")
done

# The source package's files: the .dsc and the ones it names.
source_files() {
    echo "$dsc"
    sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* //p' "$dsc" | sed "s|^|$first/|"
}

# Prints the path of a chroot tarball made by mmdebstrap with the arguments
# given after NAME, EXTENSION and EXTRA, kept while the day, the apt sources,
# those arguments and EXTRA (what else the chroot depends on) stay the same;
# an older one of the same name is removed.
chroot_tarball() {
    local name=$1 extension=$2 extra=$3
    shift 3
    local key
    key=$({ date -u +%F; cat "${sources[@]}"; printf '%s\n' "$suite" "$extra" "$@"; } | sha256sum | cut -c1-16)
    local tarball=$cache/$name-$key.$extension
    if [[ ! -f $tarball ]]; then
        mkdir -p "$cache"
        rm -f "$cache/$name"-*."$extension"
        local partial=$cache/partial-$name.$extension
        mmdebstrap --quiet "$@" "$suite" "$partial" "${sources[@]}" >&2
        mv "$partial" "$tarball"
    fi
    echo "$tarball"
}

started=$SECONDS
# The builder is uid 1000 with /build as its home; apt installs the
# Build-Depends that debian/control names, as a build daemon does.
build_chroot=$(chroot_tarball build-chroot tar "$(sha256sum <debian/control)" --variant=buildd \
    --customize-hook='mkdir -p "$1/tmp/source/debian"' \
    --customize-hook='copy-in debian/control /tmp/source/debian' \
    --customize-hook='chroot "$1" apt-get -y -o APT::Install-Recommends=false build-dep /tmp/source' \
    --customize-hook='rm -r "$1/tmp/source"' \
    --customize-hook='echo "builder:x:1000:1000::/build:/bin/sh" >>"$1/etc/passwd"' \
    --customize-hook='echo "builder:x:1000:" >>"$1/etc/group"' \
    --customize-hook='install -d -o 1000 -g 1000 "$1/build"')
echo "ok    build chroot $build_chroot ($((SECONDS - started)) s)"

# Runs a command in a chroot of its own mount, network, host-name and
# process namespaces: no network, and nothing mounted outlives it.
in_chroot() {
    local root=$1
    shift
    unshare --mount --net --uts --pid --fork --kill-child -- bash -c '
        set -e
        root=$1
        shift
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        hostname tirmuna-chroot
        exec chroot "$root" "$@"' in_chroot "$root" "$@"
}

started=$SECONDS
root=$work/chroot
mkdir "$root"
tar -C "$root" -xf "$build_chroot"
echo "      unpacked the chroot ($((SECONDS - started)) s)"
mapfile -t files < <(source_files)
install -o 1000 -g 1000 -m 644 "${files[@]}" "$root/build/"
chroot_log=$first/tirmuna_${version}_${arch}.chroot.build
status=0
in_chroot "$root" setpriv --reuid=1000 --regid=1000 --clear-groups \
    env -i HOME=/build PATH=/usr/bin:/bin LANG=C.UTF-8 DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-}" \
    sh -c "cd /build && dpkg-source -x ${dsc##*/} tirmuna && cd tirmuna && dpkg-buildpackage -us -uc -b --jobs-try=auto" \
    >"$chroot_log" 2>&1 || status=$?
if ((status)); then
    tail -n 60 "$chroot_log"
    echo "FAIL  the clean-chroot build (status $status; log in $chroot_log)"
    exit 1
fi
mkdir "$work/chroot-debs"
cp "$root"/build/*.deb "$work/chroot-debs/"
rm -rf --one-file-system "$root"
echo "ok    built in a clean chroot holding only build-essential and the Build-Depends, without network ($((SECONDS - started)) s)"
# Not a failure: this machine may hold other versions of the build tools.
for deb in "$work"/chroot-debs/*.deb; do
    cmp -s "$deb" "$first/${deb##*/}" && same="the same as" || same="not the same as"
    echo "      the clean-chroot ${deb##*/} is $same the first build's"
done

started=$SECONDS
piuparts_base=$(chroot_tarball piuparts-base tar.gz "" --variant=minbase)
if ! piuparts --basetgz="$piuparts_base" --keep-sources-list --tmpdir="$work" \
    --log-file="$work/piuparts.log" "$work/chroot-debs/tirmuna_${version}_${arch}.deb" >/dev/null 2>&1; then
    tail -n 60 "$work/piuparts.log"
    echo "FAIL  piuparts"
    exit 1
fi
grep -E '^[0-9hms.]+ (INFO|PASS)' "$work/piuparts.log" | grep -E 'PASS|Installation of|Removing|Purging' | cut -c1-160 || true
echo "ok    piuparts: the clean-chroot package installs and purges cleanly ($((SECONDS - started)) s)"

# The second build: another folder (name and depth), user and group (nobody),
# a clock more than a year ahead, another time zone, a Chinese locale, a
# group-writable umask, another host name, and no network. It skips the tests
# (nocheck, which must not change the package either): libfaketime, which
# moves the clock, breaks Qt's timed waits and takes a closed standard output's
# descriptor for itself. Both builds before this one ran them.
started=$SECONDS
second=$work/second-build/another-name
# nobody must reach it through the folder mktemp made for root alone.
chmod 755 "$work"
install -d -o nobody -g nogroup "$work/second-build" "$second" "$work/home"
mkdir "$work/locale"
install -o nobody -g nogroup -m 644 "${files[@]}" "$second/"
localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8"
second_log=$first/tirmuna_${version}_${arch}.second.build
status=0
unshare --net --uts -- bash -c '
    hostname another-build-host
    umask 0002
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"' second \
    env -i HOME="$work/home" PATH=/usr/bin:/bin LOCPATH="$work/locale" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 \
    TZ=Pacific/Kiritimati DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} nocheck" DEB_BUILD_PROFILES=nocheck \
    faketime '+398 days' sh -c "cd '$second' && dpkg-source -x ${dsc##*/} src && cd src && dpkg-buildpackage -us -uc -b --jobs-try=auto" \
    >"$second_log" 2>&1 || status=$?
if ((status)); then
    tail -n 60 "$second_log"
    echo "FAIL  the second build (status $status; log in $second_log)"
    exit 1
fi
differ=0
for deb in "$first"/tirmuna*_"${version}"_"$arch".deb; do
    # diffoscope says nothing about identical files, and shows any difference.
    if diffoscope --text - "$deb" "$second/${deb##*/}"; then
        echo "ok    ${deb##*/} is the same in both builds (sha256 $(sha256sum <"$deb" | cut -c1-16)...)"
    else
        differ=1
        echo "FAIL  ${deb##*/} differs between the two builds (above)"
    fi
done
((differ == 0)) || exit 1
echo "ok    the second build is byte for byte the first ($((SECONDS - started)) s)"
