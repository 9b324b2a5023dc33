#!/usr/bin/env bash
# Makes the user guide's pictures again (docs/images/*.png): builds the
# program's windows into the small picture maker of tests/gui/guide, runs it
# on the simulated line under a virtual X display (Xvfb), and prints each file
# it wrote. Run it after any change to the windows the guide shows.
#
#   scripts/screenshots.sh [PRESET]     # PRESET: a CMake preset, default "default"
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-default}
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build "build/$preset" --target guide_pictures

# A settings folder of its own: the pictures show a first session, and the
# user's stored settings are neither read nor changed.
work=$(mktemp -d "${TMPDIR:-/tmp}/sptcomm-pictures-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# The screen's size decides the main window's; fonts are the DejaVu ones
# setup.sh installs, at 96 dots per inch.
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 \
    xvfb-run --auto-servernum --server-args="-screen 0 1024x720x24" \
    "build/$preset/tests/gui/guide_pictures" docs/images
