#!/usr/bin/env bash
# Checks debian/ against the tree it packages:
#   - the changelog's newest entry is this version, dated the release date
#     the manual pages and the metainfo carry (the package's file dates
#     come from it);
#   - Build-Depends names every package scripts/install-deps.sh installs to
#     build and test, but the compiler and make (build-essential) and the
#     benchmark library (the package builds no benchmarks);
#   - no packaging file names an address on a documentation-only domain.
#   debian.sh SOURCE_DIR VERSION RELEASE_DATE GENERATED_FILE...
set -euo pipefail
src=$1 version=$2 date=$3
shift 3
status=0

top=$(head -n 1 "$src/debian/changelog")
[[ "$top" =~ ^tavolin\ \(([^\)]*)\) ]] || { echo "changelog: first line is not an entry: $top"; exit 1; }
[ "${BASH_REMATCH[1]}" = "$version" ] ||
    { echo "changelog: version ${BASH_REMATCH[1]}, the build's is $version"; status=1; }
trailer=$(grep -m 1 '^ -- ' "$src/debian/changelog")
stamp=${trailer#*>  }
# The day as the entry writes it, in its own time zone: "Fri, 25 Dec 2026 ...".
read -r _ d m y _ <<<"$stamp"
day=$(LC_ALL=C date -u -d "$d $m $y" +%F 2>/dev/null) || { echo "changelog: no date in: $trailer"; exit 1; }
[ "$day" = "$date" ] || { echo "changelog: dated $stamp, the release date is $date"; status=1; }

# The scripts' package list, comments and continuation stripped.
wanted=$(sed -n '/^packages=(/,/^)/p' "$src/scripts/install-deps.sh" | sed -e 's/#.*//' -e '1d;$d' |
         tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/debian/control" | sed '$d' |
                sed -e 's/^Build-Depends://' -e 's/<[^>]*>//g' -e 's/([^)]*)//g' |
                tr ',|' '\n\n' | tr -d ' \t' | sed '/^$/d' | sort -u)
for p in $wanted; do
    case $p in g++|make|libbenchmark-dev) continue ;; esac
    grep -qxF "$p" <<<"$build_depends" || { echo "Build-Depends lacks $p (scripts/install-deps.sh)"; status=1; }
done

# RFC 2606 names: an address there reaches nobody.
for f in "$src/debian/control" "$src/debian/copyright" "$src/debian/changelog" \
         "$@"; do
    if grep -nE '[a-z0-9.-]*\.?example\.(org|com|net)|\.(test|invalid|example)\b' "$f"; then
        echo "$f: a placeholder address"
        status=1
    fi
done
[ $status -eq 0 ] && echo "debian/ matches version $version of $date and the scripts' packages"
exit $status
