#!/usr/bin/env bash
# Installs, from Debian's packages, whatever this machine lacks to build, test
# and run Tavolin, and the packages named as arguments. A no-op (one
# dpkg-query) when everything is there. Works as root, or through sudo for an
# ordinary user.
set -euo pipefail

packages=(
  # build tools
  g++ make cmake pkg-config
  # test and benchmark libraries
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt 6 widgets (with Qt Test) and its Chinese translations for standard dialogs
  qt6-base-dev qt6-translations-l10n
  # lupdate and lrelease for the windows' English translation
  qt6-l10n-tools
  # Qt SVG: the picture export's vector pictures
  qt6-svg-dev
  # the cycle diagrams: QCustomPlot's Qt 6 build (with Qt SVG above for their SVG export)
  libqcustomplot-dev
  # CJK faces the windows' font names are mapped to
  fonts-arphic-ukai fonts-arphic-uming fonts-wqy-zenhei
  # screenshots under a virtual X server
  xvfb xauth
  # the application icon's PNG sizes, rendered from its SVG at build time
  qt6-svg-dev
  # a second SVG renderer: the exported SVG's words drawn by another viewer (a test)
  librsvg2-bin
  # the animation export: giflib for GIF, FFmpeg's libraries for MP4 (H.264)
  libgif-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
  # the printed report read back as text, its fonts and pages (tests)
  poppler-utils
  # validators of the desktop entry, the metainfo and the manual pages (tests)
  desktop-file-utils appstream man-db
)
# Callers add what only they need (package.sh: the package tools;
# scripts/fuzz.sh: clang and its fuzzer runtime).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

apt_line=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  runner=()
elif command -v sudo >/dev/null 2>&1; then
  runner=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available:" >&2
  echo "  apt-get update && ${apt_line[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${runner[@]}" apt-get update -qq
"${runner[@]}" env DEBIAN_FRONTEND=noninteractive "${apt_line[@]}"
