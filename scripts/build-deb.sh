#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a copy of the working tree (so the tree stays
# clean) into build-deb/, checks what it holds, and runs lintian on it: any
# lintian error or warning fails. Needs what scripts/install-deps.sh installs
# (dpkg-dev, debhelper, lintian and the build dependencies).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-deb

version=$(sed -n 's/^project(Vantrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb_version=$(dpkg-parsechangelog -S Version)
if [ "$version" != "$deb_version" ]; then
  echo "debian/changelog is at $deb_version, CMakeLists.txt at $version" >&2
  exit 1
fi

rm -rf "$out"
mkdir -p "$out/src/vantrel-$version"
git ls-files -z --cached --others --exclude-standard |
  tar --null -T - -cf - | tar -xf - -C "$out/src/vantrel-$version"
(cd "$out/src/vantrel-$version" && dpkg-buildpackage -us -uc -b -J2)
mv "$out"/src/*.deb "$out"/src/*.changes "$out"/src/*.buildinfo "$out"/
rm -rf "$out/src"

deb=$out/vantrel_${version}_amd64.deb
fail() { echo "build-deb: $*" >&2; exit 1; }
[ -f "$deb" ] || fail "no $deb"
[ -f "$out/vantrel-dbgsym_${version}_amd64.deb" ] || fail "no debug-symbols package"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6sql6-sqlite fonts-liberation; do
  [[ $depends == *"$dep"* ]] || fail "the package does not depend on $dep: $depends"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/vantrel ./usr/bin/vantrel-sim ./usr/share/man/man1/vantrel.1.gz ./usr/share/man/man1/vantrel-sim.1.gz \
         ./usr/share/applications/vantrel.desktop ./usr/share/icons/hicolor/scalable/apps/vantrel.svg \
         ./usr/share/metainfo/org.example.vantrel.metainfo.xml ./usr/share/doc/vantrel/copyright; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done

lintian --fail-on error,warning "$out/vantrel_${version}_amd64.changes"
echo "build-deb: $deb"
