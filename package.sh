#!/usr/bin/env bash
# Builds the Debian package tavolin_<version>_amd64.deb with CPack in a
# release build folder of its own (TAVOLIN_PACKAGE_DIR, default
# build-package) and prints its path. scripts/check-package.sh installs it on
# a fresh Debian 12 and checks it there.
set -euo pipefail
cd "$(dirname "$0")"
# dpkg-shlibdeps (dpkg-dev) and file find the libraries the binaries need.
scripts/install-deps.sh dpkg-dev file
build=${TAVOLIN_PACKAGE_DIR:-build-package}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/tavolin_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tavolin_*_amd64.deb)
dpkg-deb --field "$deb" Package Version Architecture Installed-Size Depends
echo "$deb"
