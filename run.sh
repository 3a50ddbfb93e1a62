#!/usr/bin/env bash
# Installs what the suite needs, builds the release configuration, lays out an installation
# folder and a data folder under $VERTA_ROOT (default ~/.verta) and starts the input program.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts/setup.sh
verta_install_packages

build=${VERTA_RUN_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERTA_SANITIZE=OFF -DVERTA_TESTS=OFF
cmake --build "$build"

root=${VERTA_ROOT:-$HOME/.verta}
export VERTA_ROOT="$root"
./scripts/layout.sh "$build" "$root"

odrix="$root/c/ODRIX4/ODRIX4"
if [ -x "$odrix" ]; then
  cd "$root/c/ODRIX4"
  exec "$odrix" "$@"
fi
echo "The input program is not built yet. Laid out:"
echo "  installation folder C:\\ODRIX4     -> $root/c/ODRIX4"
echo "  data folder         C:\\ODRIX4DATA\\ -> $root/c/ODRIX4DATA"
echo "  Windows directory   C:\\WINDOWS     -> $root/windows (ODRIX4.INI)"
