#!/usr/bin/env bash
# Builds oneliner-wall against an installed door kit alone and drives it:
# once with CMake's find_package (the prefix in CMAKE_PREFIX_PATH) and once
# with pkg-config (the prefix's .pc file, and no other), each binary then run
# by drive_wall.py as a board of two nodes runs it: one caller on a
# pseudo-terminal with DOOR.SYS, one on a telnet socket handed over in
# DOOR32.SYS, writing the shared files at once and hanging up mid-round.
#
# Usage: ci-check.sh PREFIX WORK_DIR
# Without pkg-config the second build is skipped, unless CI is set. Without
# python3, which drives the door, the whole check is skipped (exit 77, the
# test's skip code), unless CI is set: then it fails, as CI installs it.
set -euo pipefail
prefix=$(cd "$1" && pwd)
work=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
work=$(cd "$work" && pwd)
lines_per_node=40

fail() {
  echo "oneliner-wall check: $*" >&2
  exit 1
}

if ! command -v python3 >/dev/null; then
  [ -z "${CI:-}" ] || fail "python3 is not installed (apt-get install python3)"
  echo "oneliner-wall check: python3 is not installed (apt-get install python3); skipped"
  exit 77
fi

# find_package: the example's own CMake project, seeing the prefix only.
rm -rf "$work/cmake-build"
cmake -S "$here" -B "$work/cmake-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" >/dev/null
found=$(sed -n 's/^wrendoorkit_DIR:PATH=//p' "$work/cmake-build/CMakeCache.txt")
[ "$found" = "$prefix/lib/cmake/wrendoorkit" ] || fail "find_package found the kit in $found, not below $prefix"
cmake --build "$work/cmake-build"
python3 "$here/drive_wall.py" "$work/cmake-build/oneliner-wall" "$here" "$work/cmake-run" "$lines_per_node"

# pkg-config: PKG_CONFIG_LIBDIR replaces the default search path.
if ! command -v pkg-config >/dev/null; then
  [ -z "${CI:-}" ] || fail "pkg-config is not installed"
  echo "oneliner-wall check: pkg-config is not installed; its build is skipped"
  exit 0
fi
flags=$(PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" pkg-config --cflags --libs wrendoorkit) ||
  fail "pkg-config does not know wrendoorkit below $prefix"
mkdir -p "$work/pc-build"
# shellcheck disable=SC2086  # the flags are words
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror "$here/oneliner_wall.cc" $flags -o "$work/pc-build/oneliner-wall"
python3 "$here/drive_wall.py" "$work/pc-build/oneliner-wall" "$here" "$work/pc-run" "$lines_per_node"
