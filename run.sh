#!/usr/bin/env bash
# Installs what the suite needs, builds the release configuration, lays out an installation
# folder and a data folder (with the two sample projects) under $VERTA_ROOT (default
# ~/.verta) and starts the input program in a window, or headless on the script that
# VERTA_SCRIPT names.
set -euo pipefail
cd "$(dirname "$0")"

# Headless, the program takes its input from a script only: without one it would wait for
# ever, so say what is needed before building anything.
headless=0
if [ "${VERTA_HEADLESS:-}" = 1 ] || { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
  headless=1
fi
if [ "$headless" = 1 ] && [ -z "${VERTA_SCRIPT:-}" ]; then
  echo "run.sh: no display: run it on a display (DISPLAY), or headless with VERTA_HEADLESS=1 and VERTA_SCRIPT=<script> (scripts/demo.sh runs the whole chain headless)" >&2
  exit 2
fi

# The installation and the projects go below the data root: one that cannot be made or written
# (a read-only file system, a file in the way) is named in one line before anything is built.
root=${VERTA_ROOT:-$HOME/.verta}
folders=("$root/c/ODRIX4" "$root/c/ODRIX4DATA" "$root/windows")
if ! mkdir -p "${folders[@]}" 2>/dev/null || [ ! -w "${folders[0]}" ] || [ ! -w "${folders[1]}" ] ||
   [ ! -w "${folders[2]}" ]; then
  echo "run.sh: the data root $root cannot be made or written: set VERTA_ROOT to a folder you may write (the installation and the projects go there)" >&2
  exit 2
fi
export VERTA_ROOT="$root"

. ./scripts/setup.sh
verta_build_release
build=${VERTA_RUN_BUILD:-build/release}

./scripts/layout.sh "$build" "$root"
./scripts/samples.sh "$root"

cd "$root/c/ODRIX4"
exec ./ODRIX4 "$@"
