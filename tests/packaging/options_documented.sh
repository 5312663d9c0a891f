#!/usr/bin/env bash
# Every option a program's --help lists is in its manual page, and the
# batch tool's options are offered by its bash completion.
#   options_documented.sh PROGRAM MANUAL_PAGE [COMPLETION_FILE]
set -euo pipefail
program=$1 manual=$2 completion=${3:-}
help=$(QT_QPA_PLATFORM=offscreen "$program" --help)
# Option names from the lines that describe options ("  -h, --help  ...").
options=$(grep -E '^ +-' <<<"$help" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "no options found in $program --help"; exit 1; }
status=0
for o in $options; do
    # The page writes a dash as \-.
    grep -qF -- "${o//-/\\-}" "$manual" || { echo "$manual does not document $o"; status=1; }
    if [ -n "$completion" ]; then
        grep -qE -- "[\" ]$o[\" ]" "$completion" || { echo "$completion does not offer $o"; status=1; }
    fi
done
[ $status -eq 0 ] && echo "documented:" $options
exit $status
