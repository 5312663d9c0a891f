#!/usr/bin/env bash
# The bash completion of tavolin-analyze: options after a dash, nothing after
# a count option, and mechanism files (any case of .KMA) and folders
# otherwise.  completion.sh COMPLETION_FILE
set -uo pipefail
source "$1" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir lab
touch a.KMA b.kma c.Kma notes.txt lab/d.KMA

status=0
# complete WORDS... : the completions offered for the last word, sorted.
complete_line() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tavolin_analyze
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
check() {
    local want=$1
    shift
    local got
    got=$(complete_line "$@")
    if [ "$got" != "$want" ]; then
        echo "for '$*': want '$want', got '$got'"
        status=1
    fi
}
check "--ticks --time-ratio" tavolin-analyze --ti
check "--every" tavolin-analyze x.KMA --e
check "--best-transmission --design --every --forces --frame --help --lang --limits --loops --offset --reciprocating --rocker --stroke --swing --ticks --time-ratio --version" tavolin-analyze --
check "crank-rocker" tavolin-analyze --design cr
check "en" tavolin-analyze x.KMA --lang e
check "" tavolin-analyze --design quick-return --frame ""
check "--lang --limits --loops" tavolin-analyze x.KMA --l
check "--loops" tavolin-analyze x.KMA --lo
check "--forces --frame" tavolin-analyze x.KMA --f
check "" tavolin-analyze x.KMA --ticks ""
check "" tavolin-analyze --every ""
check "a.KMA b.kma c.Kma lab" tavolin-analyze ""
check "lab/d.KMA" tavolin-analyze lab/
check "b.kma" tavolin-analyze --ticks 10 b
[ $status -eq 0 ] && echo "completion offers what it should"
exit $status
