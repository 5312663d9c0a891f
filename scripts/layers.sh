#!/usr/bin/env bash
# The folder arrows of src/: which folder includes which, checked against the
# layers (arrows run downward only), or printed as a Graphviz graph.
#
#   scripts/layers.sh          check; exit 1 and name every include that
#                              points the wrong way
#   scripts/layers.sh --dot    the folder graph, one edge per folder pair,
#                              labelled with the number of includes
#
# Layers, lowest first: core/io (reading and writing files); core/model;
# core/analysis; core/drawing; core/editing and core/plots; core/design (it
# draws with the editor's tools). core/text (the core's texts translated)
# reads core/io and core/model only. The batch tool (cli) uses the core. In the
# GUI, canvas and common use only the core; dialogs, results, design, shell
# and export use canvas, common and the main window's interface, never each
# other. The main window opens the windows: it includes their folders from
# its .cpp files only, never from a header, so no window depends on another
# through it.
set -euo pipefail
cd "$(dirname "$0")/../src"

folder_of() {  # src-relative file -> its folder (core/model, gui/main.cpp, cli)
  case "$1" in
    core/*|gui/*/*) echo "$1" | cut -d/ -f1-2 ;;
    cli/*) echo cli ;;
    *) echo "${1%.*}" ;;
  esac
}

allowed() {  # from to file -> 0 when the arrow is allowed
  local from=$1 to=$2 file=$3
  [[ $from == "$to" ]] && return 0
  case $from in
    core/io) return 1 ;;
    core/model) [[ $to == core/io ]] ;;
    core/analysis) [[ $to == core/io || $to == core/model ]] ;;
    core/drawing) [[ $to == core/io || $to == core/model || $to == core/analysis ]] ;;
    core/editing|core/plots) [[ $to == core/io || $to == core/model || $to == core/analysis || $to == core/drawing ]] ;;
    core/design) [[ $to == core/* ]] ;;
    core/text) [[ $to == core/io || $to == core/model ]] ;;
    cli) [[ $to == core/* ]] ;;
    gui/canvas|gui/common) [[ $to == core/* ]] ;;
    gui/dialogs|gui/results|gui/design|gui/shell|gui/export)
      [[ $to == core/* || $to == gui/canvas || $to == gui/common || $to == gui/mainwindow ]] ;;
    gui/mainwindow)
      [[ $to == core/* || $to == gui/canvas || $to == gui/common ]] && return 0
      [[ $file == *.cpp && ( $to == gui/dialogs || $to == gui/results || $to == gui/design || $to == gui/shell || $to == gui/export ) ]] ;;
    gui/main) return 0 ;;  # the composition root
    *) return 1 ;;
  esac
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
bad=0
while IFS= read -r file; do
  from=$(folder_of "$file")
  while IFS= read -r inc; do
    [[ -e $inc ]] || continue  # a system or generated header
    to=$(folder_of "$inc")
    echo "$from $to" >>"$edges"
    if ! allowed "$from" "$to" "$file"; then
      echo "layers: $file includes $inc ($from -> $to points the wrong way)" >&2
      bad=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find core gui cli -name '*.cpp' -o -name '*.h' | sort)

if [[ ${1:-} == --dot ]]; then
  echo 'digraph layers {'
  echo '  rankdir=TB; node [shape=box];'
  sort "$edges" | uniq -c | while read -r n from to; do
    [[ $from == "$to" ]] || echo "  \"$from\" -> \"$to\" [label=$n];"
  done
  echo '}'
  exit 0
fi
exit $bad
