#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 and checks it there. A
# minimal debootstrap chroot under the package build folder stands in for a
# new machine: the package is installed with apt-get, which must find every
# dependency; then the programs run and the validators check the installed
# desktop entry, metainfo and manual pages.
#   scripts/check-package.sh [tavolin_VERSION_amd64.deb]
# Without an argument it checks the package ./package.sh built last. Needs
# root (debootstrap, chroot) and Debian's mirror (DEBIAN_MIRROR,
# DEBIAN_SECURITY_MIRROR override the defaults).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TAVOLIN_PACKAGE_DIR:-build-package}
deb=${1:-$(ls -t "$build"/tavolin_*_amd64.deb 2>/dev/null | head -n 1)}
[ -f "$deb" ] || { echo "check-package: no package; run ./package.sh first" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "check-package: debootstrap and chroot need root" >&2; exit 1; }
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
root=$(realpath -m "$build/chroot")
scripts/install-deps.sh debootstrap

unmount() { mountpoint -q "$root/proc" && umount "$root/proc" || true; }
trap unmount EXIT
unmount
rm -rf --one-file-system "$root"

step() { printf '\n== %s\n' "$*"; }
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
                LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

step "debootstrap --variant=minbase bookworm ($mirror)"
start=$SECONDS
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$build/debootstrap.log" 2>&1 ||
    { tail -n 20 "$build/debootstrap.log"; exit 1; }
echo "fresh system in $((SECONDS - start)) s, $(in_root dpkg-query -W | wc -l) packages"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cat >"$root/etc/apt/sources.list" <<LIST
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
LIST
in_root apt-get update -qq

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
before=$(in_root dpkg-query -W | wc -l)
in_root sh -c "cd /tmp && apt-get install -y -q ./$(basename "$deb")" >"$build/install.log" 2>&1 ||
    { tail -n 30 "$build/install.log"; exit 1; }
grep -E '^(Need to get|After this operation)' "$build/install.log" || true
echo "$(($(in_root dpkg-query -W | wc -l) - before)) packages installed with tavolin"

failures=0
check() {
    local what=$1
    shift
    local out
    if out=$("$@" 2>&1); then
        printf 'PASS  %s\n' "$what"
    else
        printf 'FAIL  %s\n' "$what"
        failures=$((failures + 1))
    fi
    [ -n "$out" ] && printf '%s\n' "$out" | head -n 6 | sed 's/^/      /'
    return 0
}

step "the installed programs"
check "tavolin --version" in_root tavolin --version
check "tavolin-analyze crank_rocker.KMA (header and 361 ticks of 7 elements)" in_root sh -c '
    out=$(tavolin-analyze /usr/share/tavolin/examples/crank_rocker.KMA) || exit 1
    lines=$(printf "%s\n" "$out" | wc -l)
    printf "%s\n" "$out" | sed -n "1,2p"
    echo "... $lines lines"
    [ "$lines" -eq $((1 + 361 * 7)) ]'
check "tavolin-analyze --help" in_root sh -c 'tavolin-analyze --help | head -n 2'
check "tavolin finds the examples beside its executable" in_root sh -c \
    'tavolin --help | grep -x "Example mechanisms: /usr/share/tavolin/examples"'
check "the window starts (offscreen) and keeps running" in_root sh -c '
    QT_QPA_PLATFORM=offscreen timeout 3 tavolin; [ $? -eq 124 ]'
check "the faces the windows' fonts map to are installed" in_root sh -c '
    for face in "AR PL UKai CN" "AR PL UMing CN" "WenQuanYi Zen Hei"; do
        fc-list | grep -q "$face" || { echo "missing: $face"; exit 1; }
    done'

step "the validators (installed after the package)"
in_root apt-get install -y -q --no-install-recommends desktop-file-utils appstream man-db \
    >>"$build/install.log" 2>&1 || { tail -n 20 "$build/install.log"; exit 1; }
check "desktop-file-validate" in_root desktop-file-validate \
    /usr/share/applications/org.tavolin.Tavolin.desktop
check "appstreamcli validate --no-net" in_root appstreamcli validate --no-net \
    /usr/share/metainfo/org.tavolin.Tavolin.metainfo.xml
for page in tavolin tavolin-analyze; do
    check "man -l $page.1.gz" in_root sh -c "
        MANWIDTH=80 MANPAGER=cat man --warnings -E UTF-8 -l /usr/share/man/man1/$page.1.gz \
            2>/tmp/warnings | sed -n '1p;4,5p'
        [ ! -s /tmp/warnings ] || { cat /tmp/warnings; exit 1; }"
done
check "the MIME database knows *.KMA" in_root sh -c \
    'grep -i "application/x-tavolin-mechanism" /usr/share/mime/globs2'

step "summary"
if [ $failures -eq 0 ]; then
    echo "$(basename "$deb"): installed on a fresh Debian 12 and every check passed"
else
    echo "$(basename "$deb"): $failures check(s) failed"
fi
exit $((failures > 0))
