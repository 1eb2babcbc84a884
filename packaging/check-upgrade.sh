#!/bin/bash
# Installs the release's two packages over packages of the version before
# (0.1, stand-ins made here with dpkg-deb) in a scratch dpkg root, as a
# sysop upgrades: dpkg must report each as an upgrade from 0.1 to this
# version, and the version must be the one of the top CMakeLists.txt in
# the packages, the installed programs' --version, the kit's version.h,
# its CMake version file and its pkg-config file.
#   packaging/check-upgrade.sh <build-dir> <scratch-dir>
set -euo pipefail

build=$1
scratch=$2
here=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "upgrade check: $*" >&2
  exit 1
}

version=$(sed -nE 's/^project\(wrendoors VERSION ([0-9.]+) .*/\1/p' "$here/CMakeLists.txt")
[ -n "$version" ] || fail "no version in the top CMakeLists.txt's project()"
deb=$(ls "$build"/packages/wrendoors_*.deb)
kitdeb=$(ls "$build"/packages/libwrendoorkit-dev_*.deb)
for package in "$deb" "$kitdeb"; do
  [ "$(dpkg-deb -f "$package" Version)" = "$version" ] ||
    fail "$package is version $(dpkg-deb -f "$package" Version), not $version"
done

# The packages of the version before: each owns the files it owned then,
# so dpkg replaces them as it would.
mkdir -p "$scratch/old"
for name in wrendoors libwrendoorkit-dev; do
  stage="$scratch/old/$name"
  mkdir -p "$stage/DEBIAN" "$stage/usr/share/doc/$name"
  echo "an old release" >"$stage/usr/share/doc/$name/README.old"
  cat >"$stage/DEBIAN/control" <<EOF
Package: $name
Version: 0.1
Architecture: $(dpkg-deb -f "$deb" Architecture)
Maintainer: $(dpkg-deb -f "$deb" Maintainer)
Description: $name as released before
EOF
  dpkg-deb --root-owner-group --build "$stage" "$scratch/old/${name}_0.1.deb" >/dev/null
done

root="$scratch/dpkg"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
install() {
  # The scratch root has no C library: the runtimes the doors depend on are not there.
  dpkg --root="$root" --force-not-root --force-script-chrootless --force-depends --log=/dev/null -i "$@"
}
install "$scratch/old/wrendoors_0.1.deb" "$scratch/old/libwrendoorkit-dev_0.1.deb" >"$scratch/old.log" 2>&1 ||
  fail "the 0.1 packages do not install: $(cat "$scratch/old.log")"
install "$deb" "$kitdeb" >"$scratch/upgrade.log" 2>&1 || fail "the upgrade fails: $(cat "$scratch/upgrade.log")"
for name in wrendoors libwrendoorkit-dev; do
  grep -q "Unpacking $name ($version) over (0.1)" "$scratch/upgrade.log" ||
    fail "dpkg did not report $name as an upgrade from 0.1 to $version: $(cat "$scratch/upgrade.log")"
  [ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Version}' "$name")" = "$version" ] ||
    fail "dpkg does not list $name as $version"
  [ ! -e "$root/usr/share/doc/$name/README.old" ] || fail "the upgrade left 0.1's files of $name"
  zcat "$root/usr/share/doc/$name/changelog.gz" | head -1 | grep -q "^$name ($version) " ||
    fail "$name's changelog does not open with $version"
done

for program in wrnfd wrnms wrnboard; do
  # Static programs, so they run from the scratch root.
  shown=$("$root/usr/bin/$program" --version </dev/null)
  [ "${shown##* }" = "$version" ] || fail "$program --version says \"$shown\", not $version"
done
grep -q "#define DOORKIT_VERSION_STRING \"$version\"" "$root/usr/include/doorkit/version.h" ||
  fail "the kit's version.h does not say $version"
grep -q "set(PACKAGE_VERSION \"$version\")" "$root/usr/lib/cmake/wrendoorkit/wrendoorkitConfigVersion.cmake" ||
  fail "the kit's CMake version file does not say $version"
grep -q "^Version: $version$" "$root/usr/lib/pkgconfig/wrendoorkit.pc" || fail "the kit's pkg-config file does not say $version"
echo "upgrade check: both packages upgrade 0.1 to $version, and every place says $version"
