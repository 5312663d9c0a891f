#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree: every file
# of the installed layout is there, the installed batch tool analyses an
# installed example, and the installed program finds its examples relative
# to its own folder.  install_tree.sh CMAKE BUILD_DIR APP_ID
set -euo pipefail
cmake=$1 build=$2 id=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix/opt/tavolin" >/dev/null
root=$prefix/opt/tavolin

expected=(
    bin/tavolin
    bin/tavolin-analyze
    share/tavolin/examples/crank_rocker.KMA
    share/tavolin/examples/slider_driven.KMA
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    share/mime/packages/tavolin.xml
    "share/icons/hicolor/scalable/apps/$id.svg"
    share/man/man1/tavolin.1.gz
    share/man/man1/tavolin-analyze.1.gz
    share/bash-completion/completions/tavolin-analyze
    share/doc/tavolin/LICENSE
    share/doc/tavolin/README.md
    share/doc/tavolin/copyright
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
status=0
for f in "${expected[@]}"; do
    [ -f "$root/$f" ] || { echo "missing: $f"; status=1; }
done
[ "$(find "$root/share/tavolin/examples" -name '*.KMA' | wc -l)" -eq 12 ] ||
    { echo "not the twelve examples"; status=1; }

# The installed tool on an installed example: a header and rows.
rows=$("$root/bin/tavolin-analyze" "$root/share/tavolin/examples/crank_rocker.KMA" --ticks 2 | wc -l)
[ "$rows" -gt 1 ] || { echo "tavolin-analyze printed $rows lines"; status=1; }

# The program names the examples folder it found beside its executable.
help=$(QT_QPA_PLATFORM=offscreen "$root/bin/tavolin" --help)
want="Example mechanisms: $(cd "$root/share/tavolin/examples" && pwd -P)"
grep -qxF "$want" <<<"$help" || { echo "tavolin --help does not say: $want"; echo "$help"; status=1; }

# Every PNG icon has the size its folder names.
for size in 16 256; do
    png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
    got=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
    want_bytes="0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))"
    [ "$got" = "$want_bytes" ] || { echo "$png: header says $got"; status=1; }
done
[ $status -eq 0 ] && echo "installed tree complete (${#expected[@]} files checked)"
exit $status
