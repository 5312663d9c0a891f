#!/usr/bin/env bash
# Runs a desktop validator on packaging files: validate.sh KIND FILE...
#   desktop    desktop-file-validate (hints are allowed, errors are not)
#   metainfo   appstreamcli validate --no-net
#   man        man --warnings -l (every groff warning fails) and lexgrog
#   mime       update-mime-database on a copy (it must accept the XML)
# Exits 77 (skipped) when the tool is not installed.
set -euo pipefail
kind=$1
shift
need() {
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "skipped: $1 is not installed"
    exit 77
}
log=$(mktemp)
trap 'rm -rf "$log" "${scratch:-}"' EXIT
status=0
for file in "$@"; do
    case $kind in
        desktop)
            need desktop-file-validate
            desktop-file-validate "$file" >"$log" 2>&1 || status=1
            grep -v ': hint: ' "$log" | grep . && status=1
            ;;
        metainfo)
            need appstreamcli
            appstreamcli validate --no-net --explain "$file" >"$log" 2>&1 || status=1
            ;;
        man)
            need man
            MANWIDTH=80 MANPAGER=cat LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$file" \
                >/dev/null 2>"$log" || status=1
            [ -s "$log" ] && status=1
            if command -v lexgrog >/dev/null 2>&1; then
                lexgrog "$file" >>"$log" 2>&1 || status=1
            fi
            ;;
        mime)
            need update-mime-database
            scratch=$(mktemp -d)
            mkdir -p "$scratch/mime/packages"
            cp "$file" "$scratch/mime/packages/"
            XDG_DATA_HOME=$scratch XDG_DATA_DIRS=$scratch update-mime-database "$scratch/mime" \
                >"$log" 2>&1 || status=1
            [ -s "$log" ] && status=1
            ;;
        *)
            echo "validate.sh: unknown kind $kind" >&2
            exit 2
            ;;
    esac
    echo "== $kind: $file"
    cat "$log"
done
exit $status
