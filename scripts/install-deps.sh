#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Vantrel needs to build, test, package and run.
# What the build needs is the package's Build-Depends in debian/control, kept
# there only; below is what the tests, the package checks and a compiler add.
set -e
cd "$(dirname "$0")/.."
build_deps=$(sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[A-Z]/d;p}' debian/control |
  tr ',' '\n' | sed -e 's/[[(<].*//' -e 's/^ *//' -e 's/ *$//' -e 's/^debhelper-compat$/debhelper/' | grep -v '^$')
pkgs="$build_deps g++ libqt6sql6-sqlite dpkg-dev lintian fonts-liberation appstream desktop-file-utils clang libfuzzer-14-dev libclang-rt-14-dev"
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
