#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages (scripts/package.sh), checks
# them with lintian and the build log with blhc, installs the package on this
# machine and checks that the installed programs start. Meant for CI and
# throw-away machines.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package.sh
bash scripts/deps.sh lintian blhc
version=$(bash scripts/package-version.sh)
base=../tirmuna_${version}_$(dpkg --print-architecture)
deb=$base.deb

# Errors and warnings fail; infos and pedantic notes are shown but pass. The
# one warning a first upload without a bug to close gets is overridden, with
# its reason, in debian/tirmuna.lintian-overrides.
# (lintian also says it should not run as root; that line is left out.)
# Debian 12's lintian (2.116) predates Policy 4.7: it calls the current
# Standards-Version newer than it knows, and wants the Priority field that
# Policy 4.7.3 made the default. Those two, and only there, are left out;
# unstable's lintian, the archive's, checks the package in full
# (scripts/check-package-build.sh).
suppress=()
[[ $(. /etc/os-release && echo "$VERSION_ID") == 12 ]] && suppress=(--suppress-tags newer-standards-version,recommended-field)
status=0
out=$(lintian --fail-on error,warning --display-info --pedantic "${suppress[@]}" "$base.changes" 2>&1) || status=$?
grep -v '^running with root privileges is not recommended!$' <<<"$out" || true
[[ $status -eq 0 ]] || { echo "FAIL  lintian $base.changes (status $status)"; exit 1; }
echo "ok    lintian $base.changes: no errors or warnings"

# Every compile and link line carries dpkg-buildflags' hardening flags.
# The build is verbose: each compile and link command is in the log. CMake's
# progress lines ("[ 67%] Building CXX object …") are not commands, and with
# parallel jobs one may stand apart from its command, which blhc would take
# for a build that hides its commands; so they are left to blhc, and instead
# every object the progress lines name must have its command in the log.
objects=$(grep -cE '^\[ *[0-9]+%\] Building CXX object ' "$base.build" || true)
commands=$(grep -cE '/c\+\+ .* -c [^ ]+$' "$base.build" || true)
((objects > 0 && commands >= objects)) ||
    { echo "FAIL  $base.build shows $commands compile commands for $objects objects: not a verbose build"; exit 1; }
blhc --all --ignore-line '\[ *[0-9]+%\] (Building|Linking) .*' "$base.build" || { echo "FAIL  blhc: build lines without the hardening flags in $base.build"; exit 1; }
echo "ok    blhc $base.build: every compile and link line is hardened"

# Read from the package rather than the system, where dpkg may be set to
# leave manual pages out.
contents=$(dpkg-deb --contents "$deb")
for page in man1/tirmuna.1.gz man1/tirmuna-query.1.gz zh_CN/man1/tirmuna.1.gz zh_CN/man1/tirmuna-query.1.gz; do
    grep -q " \./usr/share/man/$page\$" <<<"$contents" || { echo "FAIL  $deb lacks /usr/share/man/$page"; exit 1; }
done
echo "ok    $deb holds the English and Chinese manual pages"

# --allow-downgrades: this machine may hold the package of a later commit.
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --allow-downgrades "$(realpath "$deb")"

out=$(/usr/bin/tirmuna-query 柿子和螃蟹)
[[ $out == *"柿子+螃蟹 同食会生病、中毒。"* ]] || { echo "FAIL  installed tirmuna-query: $out"; exit 1; }
echo "ok    installed tirmuna-query answers"
# Its own Chinese words are built in; Qt's (the parser's errors) come from qt6-translations-l10n.
out=$(LC_ALL=zh_CN.UTF-8 /usr/bin/tirmuna-query --help)
[[ $out == 用法：* && $out == *输出整个知识库* ]] ||
    { echo "FAIL  installed tirmuna-query --help in Chinese: $out"; exit 1; }
out=$(LC_ALL=zh_CN.UTF-8 /usr/bin/tirmuna-query --frobnicate 2>&1) && exit 1
[[ $out == *未知选项* ]] || { echo "FAIL  installed tirmuna-query's errors in Chinese: $out"; exit 1; }
echo "ok    installed tirmuna-query speaks Chinese"

for f in /usr/share/applications/com.example.Tirmuna.desktop /usr/share/metainfo/com.example.Tirmuna.metainfo.xml \
         /usr/share/icons/hicolor/32x32/apps/com.example.Tirmuna.png; do
    [[ -f $f ]] || { echo "FAIL  $f not installed"; exit 1; }
done
echo "ok    desktop file, metainfo and icons installed"

bash scripts/check-runpath.sh /usr/bin/tirmuna /usr/bin/tirmuna-query

# The window keeps running until closed; still up after a few seconds means it started.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/tirmuna || status=$?
[[ $status -eq 124 ]] || { echo "FAIL  installed tirmuna exited with $status"; exit 1; }
echo "ok    installed tirmuna starts"
