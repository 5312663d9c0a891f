#!/usr/bin/env bash
# Builds the Debian package tavolin_<version>_<arch>.deb the Debian way
# (dpkg-buildpackage -us -uc -b on debian/, tests included) from a copy of
# the tree in a folder of its own (TAVOLIN_PACKAGE_DIR, default
# build-package), and prints its fields and path. DEB_BUILD_OPTIONS=nocheck
# leaves the tests out. scripts/check-package.sh builds it in a fresh Debian
# 12 and checks it there.
set -euo pipefail
cd "$(dirname "$0")"
# The package tools and what debian/control names to build and test.
scripts/install-deps.sh dpkg-dev debhelper
build=$(realpath -m "${TAVOLIN_PACKAGE_DIR:-build-package}")
source=$build/tavolin
# A clean copy of the tree: the build folders and the version control stay
# behind, and a second build of the same tree sees the same paths.
rm -rf --one-file-system "$source"
mkdir -p "$source"
tar -C . --exclude-vcs --exclude='./build*' --exclude='./obj-*' --exclude=./debian/tavolin \
    --exclude=./.cache -cf - . | tar -C "$source" -xf -
rm -f "$build"/tavolin_* "$build"/tavolin-dbgsym_*
(cd "$source" && dpkg-buildpackage -us -uc -b -j"${TAVOLIN_PACKAGE_JOBS:-$(nproc)}") \
    >"$build/dpkg-buildpackage.log" 2>&1 ||
    { tail -n 40 "$build/dpkg-buildpackage.log"; echo "package: the build failed;" \
        "the whole log is $build/dpkg-buildpackage.log" >&2; exit 1; }
deb=$(ls "$build"/tavolin_*_"$(dpkg --print-architecture)".deb)
dpkg-deb --field "$deb" Package Version Architecture Installed-Size Depends Recommends
echo "$deb"
