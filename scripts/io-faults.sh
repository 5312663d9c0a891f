#!/usr/bin/env bash
# The I/O fault harness: every command line that reads or writes a file, run
# against the faults a file system can show, with a table of the cases and
# their results. A case passes when the command ends within its time, reports
# the failure (a non-zero exit status) or succeeds as it should, and leaves
# the files as they must be (the old file whole, no temporary file, a FIFO or
# device node still what it was, a link still a link).
#
#   scripts/io-faults.sh [BUILD_DIR]      (default build)
#
# Writers: tavolin --export, tavolin-analyze --design -o, the help, version
# and CSV outputs of both programs, and the windows' writers (their test,
# tests/test_io_faults, on the full disk). Readers: both programs' file
# arguments and the settings file.
# Faults: a full disk (a 64 KiB tmpfs), a read-only folder (a tmpfs mounted
# read-only), a FIFO, a device node, symbolic links (to a regular file, to a
# device node, to nothing), oversized input and an oversized or blocking
# settings file. The full disk, the read-only folder and the device node need
# a private mount namespace (unshare -m, as root): the harness runs itself in
# one where it can, and otherwise skips those cases with the reason printed.
# Nothing outside its temporary folder is written: the device node is made
# inside the private tmpfs, and a link to /dev/null is only made when the
# harness does not run as root (then nothing can replace /dev/null).
# Exit status 0 when every case that ran passed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
self="$root/scripts/io-faults.sh"

if [ "${1:-}" != "--inside" ]; then
  build=$(cd "${1:-$root/build}" && pwd)
  # A private mount namespace: the tmpfs mounts vanish with the harness.
  if [ "$(id -u)" -eq 0 ] && unshare -m --propagation private true 2>/dev/null; then
    exec unshare -m --propagation private "$self" --inside "$build" yes
  fi
  exec "$self" --inside "$build" "$( [ "$(id -u)" -eq 0 ] && echo 'unshare -m is not allowed here' || echo 'not root: no private mount namespace')"
fi
build=$2
namespace=$3
tavolin="$build/tavolin"
analyze="$build/tavolin-analyze"
mechanism="$root/examples/crank_rocker.KMA"
for tool in "$tavolin" "$analyze"; do
  [ -x "$tool" ] || { echo "io-faults: $tool is not built" >&2; exit 1; }
done

work=$(mktemp -d -t tavolin-io-faults.XXXXXX)
cleanup() {
  if [ "$namespace" = yes ]; then umount "$work/full" "$work/full2" "$work/ro" "$work/dev" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/runtime" "$work/files"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
unset XDG_CONFIG_HOME DISPLAY WAYLAND_DISPLAY
f="$work/files"
cp "$mechanism" "$f/m.KMA"
# The batch tool's writer: a designed mechanism written to -o.
design=("$analyze" --design quick-return --time-ratio 1.5 --frame 100 -o)

passed=0 failed=0 skipped=0
row() { printf '| %-26s | %-58s | %-6s | %s\n' "$1" "$2" "$3" "$4"; }
row "fault" "command" "result" "detail"
row "--------------------------" "----------------------------------------------------------" "------" "------"

# run FAULT DESCRIPTION EXPECT CHECK -- COMMAND...: EXPECT is ok or fail (the
# exit status wanted); CHECK a shell condition on the files afterwards. The
# command's stdout goes to $out when set.
out=/dev/stdout
run() {
  local fault=$1 what=$2 expect=$3 check=$4
  shift 5
  local status=0 err="$work/stderr"
  if [ "$out" = /dev/stdout ]; then
    timeout 20 "$@" >/dev/null 2>"$err" || status=$?
  else
    timeout 20 "$@" >"$out" 2>"$err" || status=$?
  fi
  local verdict=pass detail="exit $status"
  if [ "$status" -eq 124 ]; then verdict=FAIL detail="blocked (killed after 20 s)"
  elif [ "$expect" = ok ] && [ "$status" -ne 0 ]; then verdict=FAIL
  elif [ "$expect" = fail ] && [ "$status" -eq 0 ]; then verdict=FAIL detail="exit 0: the failure was not reported"
  elif ! eval "$check"; then verdict=FAIL detail="$detail; files wrong: $check"
  fi
  local said
  said=$(grep -v '^$' "$err" | tail -1)
  said=${said//"$work"/…}
  said=${said:0:60}
  [ -n "$said" ] && detail="$detail; $said"
  [ "$verdict" = pass ] && passed=$((passed + 1)) || failed=$((failed + 1))
  row "$fault" "$what" "$verdict" "$detail"
}
skip() {
  skipped=$((skipped + 1))
  row "$1" "$2" "skip" "$3"
}
same() { cmp -s "$1" "$2"; }
no_temp() { [ -z "$(find "$1" -maxdepth 1 -name '.*.tmp' -print -quit)" ]; }

echo OLD >"$work/old"

# ---- full disk ----
if [ "$namespace" = yes ]; then
  mkdir -p "$work/full"
  mount -t tmpfs -o size=64k tmpfs "$work/full"
  for n in old.png old.svg old.KMA; do cp "$work/old" "$work/full/$n"; done
  dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null
  d="$work/full"
  run "full disk" "tavolin --export m.KMA old.png" fail "same $work/old $d/old.png && no_temp $d" -- "$tavolin" --export "$f/m.KMA" "$d/old.png"
  run "full disk" "tavolin --export m.KMA old.svg" fail "same $work/old $d/old.svg && no_temp $d" -- "$tavolin" --export "$f/m.KMA" "$d/old.svg"
  run "full disk" "tavolin-analyze --design ... -o old.KMA" fail "same $work/old $d/old.KMA && no_temp $d" -- "${design[@]}" "$d/old.KMA"
  out="$d/rows.csv"
  run "full disk (stdout)" "tavolin-analyze m.KMA >rows.csv" fail true -- "$analyze" "$f/m.KMA"
  out="$d/help.txt"
  run "full disk (stdout)" "tavolin-analyze --help >help.txt" fail true -- "$analyze" --help
  run "full disk (stdout)" "tavolin-analyze --version >help.txt" fail true -- "$analyze" --version
  run "full disk (stdout)" "tavolin --help >help.txt" fail true -- "$tavolin" --help
  run "full disk (stdout)" "tavolin --version >help.txt" fail true -- "$tavolin" --version
  out=/dev/stdout
  rm -f "$d/filler"
  # The windows' writers: their test fills a disk of its own (each file is
  # written once whole first, so it needs more room) and writes over old
  # files on it.
  if [ -x "$build/tests/test_io_faults" ]; then
    mkdir -p "$work/full2"
    mount -t tmpfs -o size=1m tmpfs "$work/full2"
    run "full disk (windows)" "each window's writer: .KMA, PNG, SVG, PDF, CSV (9)" ok "no_temp $work/full2" -- \
      env TAVOLIN_FULL_DISK="$work/full2" XDG_CONFIG_HOME="$work/config" "$build/tests/test_io_faults" \
      everyWriterReportsAFailedWriteAndKeepsTheOldFile
  else
    skip "full disk (windows)" "each window's writer" "tests/test_io_faults is not built"
  fi
else
  skip "full disk" "every writer on a 64 KiB tmpfs" "$namespace"
fi

# ---- read-only folder ----
if [ "$namespace" = yes ]; then
  mkdir -p "$work/ro"
  mount -t tmpfs -o size=64k tmpfs "$work/ro"
  cp "$work/old" "$work/ro/old.png"
  mount -o remount,ro "$work/ro"
  d="$work/ro"
  run "read-only folder" "tavolin --export m.KMA old.png" fail "same $work/old $d/old.png" -- "$tavolin" --export "$f/m.KMA" "$d/old.png"
  run "read-only folder" "tavolin --export m.KMA new.svg" fail "[ ! -e $d/new.svg ]" -- "$tavolin" --export "$f/m.KMA" "$d/new.svg"
elif [ "$(id -u)" -ne 0 ]; then
  # Without root a folder's permissions bind.
  mkdir -p "$work/ro"
  cp "$work/old" "$work/ro/old.png"
  chmod 555 "$work/ro"
  d="$work/ro"
  run "read-only folder (mode)" "tavolin --export m.KMA old.png" fail "same $work/old $d/old.png" -- "$tavolin" --export "$f/m.KMA" "$d/old.png"
  run "read-only folder (mode)" "tavolin --export m.KMA new.svg" fail "[ ! -e $d/new.svg ]" -- "$tavolin" --export "$f/m.KMA" "$d/new.svg"
  chmod 755 "$work/ro"
else
  skip "read-only folder" "tavolin --export into a read-only tmpfs" "$namespace"
fi

# ---- FIFO ----
mkfifo "$f/fifo.KMA" "$f/fifo.png"
run "FIFO as input" "tavolin-analyze fifo.KMA" fail true -- "$analyze" "$f/fifo.KMA"
run "FIFO as input" "tavolin-analyze fifo.KMA --limits" fail true -- "$analyze" "$f/fifo.KMA" --limits
run "FIFO as input" "tavolin --export fifo.KMA out.png" fail "[ ! -e $f/out.png ]" -- "$tavolin" --export "$f/fifo.KMA" "$f/out.png"
run "FIFO as output" "tavolin --export m.KMA fifo.png" fail "[ -p $f/fifo.png ] && no_temp $f" -- "$tavolin" --export "$f/m.KMA" "$f/fifo.png"
run "FIFO as output" "tavolin-analyze --design ... -o fifo.KMA" fail "[ -p $f/fifo.KMA ] && no_temp $f" -- "${design[@]}" "$f/fifo.KMA"

# ---- device node ----
if [ "$namespace" = yes ]; then
  mkdir -p "$work/dev"
  mount -t tmpfs -o size=64k tmpfs "$work/dev"
  mknod "$work/dev/node.png" c 1 3  # the null device, private to this tmpfs
  d="$work/dev"
  run "device node as input" "tavolin-analyze node.png" fail true -- "$analyze" "$d/node.png"
  run "device node as output" "tavolin --export m.KMA node.png" fail "[ -c $d/node.png ] && no_temp $d" -- "$tavolin" --export "$f/m.KMA" "$d/node.png"
  ln -s "$d/node.png" "$f/to-node.png"
  run "link to a device node" "tavolin --export m.KMA to-node.png" fail "[ -L $f/to-node.png ] && [ -c $d/node.png ] && no_temp $f && no_temp $d" -- "$tavolin" --export "$f/m.KMA" "$f/to-node.png"
  run "link to a device node" "tavolin-analyze --design ... -o to-node.png" fail "[ -L $f/to-node.png ] && [ -c $d/node.png ] && no_temp $d" -- "${design[@]}" "$f/to-node.png"
elif [ "$(id -u)" -ne 0 ]; then
  ln -s /dev/null "$f/to-null.png"
  run "link to a device node" "tavolin --export m.KMA to-null.png (/dev/null)" fail "[ -L $f/to-null.png ] && [ -c /dev/null ]" -- "$tavolin" --export "$f/m.KMA" "$f/to-null.png"
  skip "device node as output" "a node of our own" "needs root in a mount namespace"
else
  skip "device node" "input, output and a link to one" "$namespace"
fi
run "device node as input" "tavolin-analyze /dev/zero" fail true -- "$analyze" /dev/zero
run "device node as input" "tavolin --export /dev/zero out.png" fail "[ ! -e $f/out.png ]" -- "$tavolin" --export /dev/zero "$f/out.png"

# ---- symbolic links ----
mkdir -p "$f/real"
cp "$work/old" "$f/real/pic.png"
ln -s "$f/real/pic.png" "$f/link.png"
run "link to a regular file" "tavolin --export m.KMA link.png" ok "[ -L $f/link.png ] && ! same $work/old $f/real/pic.png && no_temp $f/real" -- "$tavolin" --export "$f/m.KMA" "$f/link.png"
cp "$work/old" "$f/real/d.KMA"
ln -s "$f/real/d.KMA" "$f/link.KMA"
run "link to a regular file" "tavolin-analyze --design ... -o link.KMA" ok "[ -L $f/link.KMA ] && ! same $work/old $f/real/d.KMA && no_temp $f/real" -- "${design[@]}" "$f/link.KMA"
ln -s "$f/nothing.png" "$f/dangling.png"
run "link to nothing" "tavolin --export m.KMA dangling.png" fail "[ -L $f/dangling.png ] && [ ! -e $f/nothing.png ]" -- "$tavolin" --export "$f/m.KMA" "$f/dangling.png"
ln -s "$f/fifo.KMA" "$f/to-fifo.KMA"
run "link to a FIFO as input" "tavolin-analyze to-fifo.KMA" fail true -- "$analyze" "$f/to-fifo.KMA"
ln -s "$f/m.KMA" "$f/to-m.KMA"
run "link to a regular input" "tavolin-analyze to-m.KMA --ticks 3" ok true -- "$analyze" "$f/to-m.KMA" --ticks 3

# ---- oversized input, stale temporary files ----
truncate -s 65M "$f/huge.KMA"
run "oversized input (sparse)" "tavolin-analyze huge.KMA" fail true -- "$analyze" "$f/huge.KMA"
run "oversized input (sparse)" "tavolin --export huge.KMA out.svg" fail "[ ! -e $f/out.svg ]" -- "$tavolin" --export "$f/huge.KMA" "$f/out.svg"
: >"$f/.pic.png.999999999-0.tmp"
run "stale temporary file" "tavolin --export m.KMA pic.png" ok "[ ! -e $f/.pic.png.999999999-0.tmp ] && [ -s $f/pic.png ]" -- "$tavolin" --export "$f/m.KMA" "$f/pic.png"

# ---- settings ----
conf="$HOME/.config/tavolin/tavolin.conf"
mkdir -p "$(dirname "$conf")"
{ echo '[General]'; printf 'recentFiles='; for _ in $(seq 1 40000); do printf '/nowhere/a-much-longer-file-name.KMA, '; done; echo; } >"$conf"
size=$(stat -c %s "$conf")
run "oversized settings" "tavolin --export m.KMA s.png ($size bytes of settings)" ok "[ -s $f/s.png ] && [ \$(stat -c %s $conf) -eq $size ]" -- "$tavolin" --export "$f/m.KMA" "$f/s.png"
rm -f "$conf" && mkfifo "$conf"
run "settings file is a FIFO" "tavolin --export m.KMA s.svg" ok "[ -s $f/s.svg ] && [ -p $conf ]" -- "$tavolin" --export "$f/m.KMA" "$f/s.svg"
rm -f "$conf"
# QSettings also reads the organisation's file beside the folder.
mkfifo "$HOME/.config/tavolin.conf"
run "settings file is a FIFO" "the organisation's file: tavolin --export m.KMA o.svg" ok "[ -s $f/o.svg ]" -- "$tavolin" --export "$f/m.KMA" "$f/o.svg"
rm -f "$HOME/.config/tavolin.conf"

# ---- stated limits of the command lines ----
run "command line" "tavolin --bogus (the usage, exit 1)" fail "grep -q Usage $work/stderr" -- "$tavolin" --bogus
run "command line" "tavolin-analyze m.KMA --ticks 2000000000" fail "grep -q 1000000000 $work/stderr" -- "$analyze" "$f/m.KMA" --ticks 2000000000
run "command line" "tavolin --lang en --export m.KMA en.svg" ok "[ -s $f/en.svg ]" -- "$tavolin" --lang en --export "$f/m.KMA" "$f/en.svg"

echo
echo "io-faults: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
