#!/usr/bin/env bash
# Lays the two sample projects into the data folder of an installation laid out by layout.sh:
# サンプルＡ as project 1 (zd001) and サンプルＢ as project 2 (zd002), each with the standard
# pile masters of the installation. A project folder that already holds a project is the
# user's and is left as it is.
# Usage: samples.sh <root>
set -euo pipefail
root=$1
src=$(cd "$(dirname "$0")/.." && pwd)
inst="$root/c/ODRIX4"
data="$root/c/ODRIX4DATA"
[ -f "$inst/zmast/FTPMAS.DAT" ] && [ -f "$inst/zmast/FTPMAS2.DAT" ] ||
  { echo "samples.sh: no standard pile masters in $inst/zmast (run layout.sh first)" >&2; exit 1; }

for entry in zd001:sample_a zd002:sample_b; do
  project="$data/${entry%%:*}"
  sample="$src/input/tests/samples/${entry#*:}"
  # Any spelling of the project's files counts: the programs match names without case.
  if [ -d "$project" ] && [ -n "$(find "$project" -maxdepth 1 -iname WKIBO.DAT -print -quit)" ]; then
    continue
  fi
  mkdir -p "$project"
  cp -f "$sample"/* "$project/"
  cp -f "$inst/zmast/FTPMAS.DAT" "$inst/zmast/FTPMAS2.DAT" "$project/"
done
