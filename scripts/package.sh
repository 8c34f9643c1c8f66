#!/usr/bin/env bash
# Builds the release of veve and writes the Debian package dist/veve_VERSION_amd64.deb, which a
# user installs with `sudo apt install ./dist/veve_VERSION_amd64.deb`. The release is built in
# build-release/ (or $VEVE_BUILD_DIR) without tests and benchmarks, with Debian's hardening
# flags; lintian's verdict on the package is printed, and an error fails the script.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" >&2
build=${VEVE_BUILD_DIR:-$top/build-release}
version=$(sed -n 's/^project(veve VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")

# The flags a Debian package build uses (fortified functions, stack protector, read-only
# relocations bound at start), less the debugging symbols that the package strips anyway; they
# count only when the folder is configured the first time.
cd "$top"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
export CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
# Optimised at Debian's -O2, as the tested build is: -O3 brings false maybe-uninitialized
# warnings from inlined Qt containers.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DVEVE_BUILD_TESTS=OFF -DVEVE_BUILD_BENCH=OFF >&2
cmake --build "$build" -j2 >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work" >&2
mkdir -p "$top/dist"
deb=$top/dist/veve_${version}_amd64.deb
mv "$work/veve_${version}_amd64.deb" "$deb"
echo "lintian:" >&2
lintian --fail-on error "$deb" >&2
echo "$deb"
