#!/usr/bin/env bash
# Builds the Debian package on a fresh Debian 12 and checks it there, as a
# packager and a new user would. Minimal debootstrap systems under the
# package build folder stand in for new machines:
#   1. a build system: debian/control's Build-Depends installed with
#      apt-get build-dep, the source package made (dpkg-source -b), then
#      `dpkg-buildpackage -us -uc -b` (tests included) twice from the same
#      copy of the tree; the two builds' files must be byte for byte the
#      same; lintian on the source package and on the build must report
#      nothing that is not overridden with a reason;
#   2. a user's system: the package installed with apt-get, which must find
#      every dependency; then the programs run and the validators check the
#      installed desktop entry, metainfo and manual pages;
#   3. a new developer's system: the tree copied to /root/tavolin (mode 700,
#      as root's home is) and ./test.sh run there as root.
#   scripts/check-package.sh
# Needs root (debootstrap, chroot) and Debian's mirror (DEBIAN_MIRROR,
# DEBIAN_SECURITY_MIRROR override the defaults). TAVOLIN_JOBS (default 6)
# compile jobs in each build.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
[ "$(id -u)" -eq 0 ] || { echo "check-package: debootstrap and chroot need root" >&2; exit 1; }
out=$(realpath -m "${TAVOLIN_PACKAGE_DIR:-build-package}")
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
jobs=${TAVOLIN_JOBS:-6}
top=$out/chroot
mkdir -p "$out"
scripts/install-deps.sh debootstrap

systems=(base build user developer)
unmount() {
    for s in "${systems[@]}"; do
        for m in dev/shm proc; do
            mountpoint -q "$top/$s/$m" 2>/dev/null && umount "$top/$s/$m"
        done
    done
    return 0
}
trap unmount EXIT
unmount
rm -rf --one-file-system "$top"
mkdir -p "$top"

step() { printf '\n== %s\n' "$*"; }
# run_in SYSTEM COMMAND...: runs a command in one of the systems, with a clean
# environment.
run_in() {
    local s=$1
    shift
    chroot "$top/$s" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
# A copy of the base system, with /proc and a /dev/shm of its own.
fresh() {
    cp -a "$top/base" "$top/$1"
    mount -t proc proc "$top/$1/proc"
    mkdir -p "$top/$1/dev/shm"
    mount -t tmpfs -o mode=1777 shm "$top/$1/dev/shm"
}
# copy_tree DIR: the tree without build folders and version control, as
# ./package.sh copies it.
copy_tree() {
    mkdir -p "$1"
    tar -C "$tree" --exclude-vcs --exclude='./build*' --exclude='./obj-*' \
        --exclude=./debian/tavolin --exclude=./.cache -cf - . | tar -C "$1" -xf -
}
elapsed() { local t=$((SECONDS - $1)); printf '%d min %02d s' $((t / 60)) $((t % 60)); }

failures=0
check() {
    local what=$1
    shift
    local text
    if text=$("$@" 2>&1); then
        printf 'PASS  %s\n' "$what"
    else
        printf 'FAIL  %s\n' "$what"
        failures=$((failures + 1))
    fi
    [ -n "$text" ] && printf '%s\n' "$text" | head -n "${lines:-6}" | sed 's/^/      /'
    return 0
}

step "debootstrap --variant=minbase bookworm ($mirror)"
start=$SECONDS
debootstrap --variant=minbase bookworm "$top/base" "$mirror" >"$out/debootstrap.log" 2>&1 ||
    { tail -n 20 "$out/debootstrap.log"; exit 1; }
cp /etc/resolv.conf "$top/base/etc/resolv.conf"
cat >"$top/base/etc/apt/sources.list" <<LIST
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
LIST
run_in base apt-get update -qq
packages_base=$(run_in base dpkg-query -W | wc -l)
echo "fresh system in $(elapsed $start), $packages_base packages"

# ---- 1. The package build, twice, and lintian ----
step "the build system: apt-get build-dep, dpkg-buildpackage -us -uc -b twice"
start=$SECONDS
fresh build
copy_tree "$top/build/build/tavolin"
run_in build apt-get install -y -q --no-install-recommends build-essential dpkg-dev lintian \
    >"$out/build-deps.log" 2>&1 || { tail -n 20 "$out/build-deps.log"; exit 1; }
run_in build apt-get build-dep -y -q /build/tavolin >>"$out/build-deps.log" 2>&1 ||
    { tail -n 20 "$out/build-deps.log"; exit 1; }
echo "build dependencies: $(($(run_in build dpkg-query -W | wc -l) - packages_base)) packages in $(elapsed $start)"
run_in build sh -c 'cd /build && dpkg-source -b tavolin' >"$out/dpkg-source.log" 2>&1 ||
    { cat "$out/dpkg-source.log"; exit 1; }
sums=()
for n in 1 2; do
    start=$SECONDS
    rm -rf --one-file-system "$top/build/build/tavolin" "$top/build/build/"tavolin[_-]*_amd64.*
    copy_tree "$top/build/build/tavolin"
    run_in build sh -c "cd /build/tavolin && dpkg-buildpackage -us -uc -b -j$jobs" \
        >"$out/dpkg-buildpackage-$n.log" 2>&1 ||
        { tail -n 40 "$out/dpkg-buildpackage-$n.log"; echo "build $n failed" >&2; exit 1; }
    grep -E '^([0-9]+% tests passed|Total Test time|tavolin: )' "$out/dpkg-buildpackage-$n.log" |
        sed 's/^/   /' || true
    sums+=("$(cd "$top/build/build" && sha256sum tavolin*.deb)")
    mkdir -p "$out/build-$n"
    cp "$top/build/build/"tavolin[_-]*.deb "$top/build/build/"tavolin_*.changes "$top/build/build/"tavolin_*.buildinfo "$out/build-$n/"
    echo "build $n in $(elapsed $start):"
    printf '%s\n' "${sums[-1]}" | sed 's/^/   /'
done
check "the two builds are byte for byte the same" test "${sums[0]}" = "${sums[1]}"
deb=$(ls "$out"/build-1/tavolin_*_amd64.deb)
cp "$deb" "$out/"
step "dpkg-deb -I $(basename "$deb")"
dpkg-deb -I "$deb" | sed -n '/^ Package:/,$p'
step "lintian -I --show-overrides (errors, warnings and information fail unless overridden)"
changes=$(cd "$top/build/build" && ls tavolin_*.changes)
lines=40 check "lintian: nothing left" run_in build sh -c \
    "cd /build && lintian -I --show-overrides --fail-on error,warning,info tavolin_*.dsc $changes"

# ---- 2. A user's system ----
step "a user's system: apt-get install ./$(basename "$deb")"
start=$SECONDS
fresh user
cp "$deb" "$top/user/tmp/"
# What the hard dependencies alone would take (apt stops at its question).
echo "without recommendations:"
run_in user sh -c "cd /tmp && apt-get install --no-install-recommends --assume-no ./$(basename "$deb")" 2>&1 |
    grep -E '^(Need to get|After this operation)|newly installed' | sed 's/^/   /' || true
echo "with them (apt's default):"
run_in user sh -c "cd /tmp && apt-get install -y -q ./$(basename "$deb")" >"$out/install.log" 2>&1 ||
    { tail -n 30 "$out/install.log"; exit 1; }
grep -E '^(Need to get|After this operation)|newly installed' "$out/install.log" | sed 's/^/   /' || true
echo "$(($(run_in user dpkg-query -W | wc -l) - packages_base)) packages installed with tavolin in $(elapsed $start)"

check "tavolin --version" run_in user tavolin --version
check "tavolin-analyze crank_rocker.KMA (header and 361 ticks of 7 elements)" run_in user sh -c '
    out=$(tavolin-analyze /usr/share/tavolin/examples/crank_rocker.KMA) || exit 1
    lines=$(printf "%s\n" "$out" | wc -l)
    printf "%s\n" "$out" | sed -n "1,2p"
    echo "... $lines lines"
    [ "$lines" -eq $((1 + 361 * 7)) ]'
check "tavolin-analyze --help" run_in user sh -c 'tavolin-analyze --help | head -n 2'
check "tavolin finds the examples beside its executable" run_in user sh -c \
    'tavolin --help | grep -x "Example mechanisms: /usr/share/tavolin/examples"'
check "the window starts (offscreen) and keeps running" run_in user sh -c '
    QT_QPA_PLATFORM=offscreen timeout 3 tavolin; [ $? -eq 124 ]'
check "the faces the windows' fonts map to are installed (the Kai face recommended)" run_in user sh -c '
    for face in "AR PL UKai CN" "AR PL UMing CN" "WenQuanYi Zen Hei"; do
        fc-list | grep -q "$face" || { echo "missing: $face"; exit 1; }
    done'
check "the Qt translations came as a recommendation" run_in user dpkg-query -W qt6-translations-l10n
check "the documentation folder: copyright and changelog, no licence copy" run_in user sh -c '
    cd /usr/share/doc/tavolin && ls && [ -f copyright ] && [ -f changelog.gz ] && [ ! -e LICENSE ]'

step "the validators (installed after the package)"
run_in user apt-get install -y -q --no-install-recommends desktop-file-utils appstream man-db \
    >>"$out/install.log" 2>&1 || { tail -n 20 "$out/install.log"; exit 1; }
check "desktop-file-validate" run_in user desktop-file-validate \
    /usr/share/applications/org.tavolin.Tavolin.desktop
check "appstreamcli validate --no-net" run_in user appstreamcli validate --no-net \
    /usr/share/metainfo/org.tavolin.Tavolin.metainfo.xml
for page in tavolin tavolin-analyze; do
    check "man -l $page.1.gz" run_in user sh -c "
        MANWIDTH=80 MANPAGER=cat man --warnings -E UTF-8 -l /usr/share/man/man1/$page.1.gz \
            2>/tmp/warnings | sed -n '1p;4,5p'
        [ ! -s /tmp/warnings ] || { cat /tmp/warnings; exit 1; }"
done
check "the MIME database knows *.KMA" run_in user sh -c \
    'grep -i "application/x-tavolin-mechanism" /usr/share/mime/globs2'

# ---- 3. A new developer's system: ./test.sh as root, the tree under /root ----
step "a developer's system: ./test.sh as root in /root/tavolin"
start=$SECONDS
fresh developer
copy_tree "$top/developer/root/tavolin"
check "/root is closed to other users" run_in developer sh -c 'stat -c "%a %U %n" /root; [ "$(stat -c %a /root)" = 700 ]'
run_in developer sh -c "cd /root/tavolin && TAVOLIN_JOBS=$jobs ./test.sh" >"$out/test-sh.log" 2>&1 &&
    status=0 || status=$?
lines=12 check "./test.sh as root (in $(elapsed $start))" sh -c "
    grep -E '^[0-9]+% tests passed|^Total Test time|^The following tests' '$out/test-sh.log' || true
    grep -E '^[[:space:]]+[0-9]+ - ' '$out/test-sh.log' || true
    exit $status"
check "gui.monkey ran and passed (as nobody, from a copy)" \
    grep -E 'gui\.monkey \.+ +Passed' "$out/test-sh.log"

step "summary"
if [ $failures -eq 0 ]; then
    echo "$(basename "$deb"): built twice alike, lintian clean, installed and tested on fresh Debian 12 systems; every check passed"
else
    echo "$(basename "$deb"): $failures check(s) failed"
fi
exit $((failures > 0))
