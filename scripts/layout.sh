#!/usr/bin/env bash
# Lays out an installation under a root: the programs and installation data in C:\ODRIX4,
# the data folder C:\ODRIX4DATA\ and ODRIX4.INI in the Windows directory. Existing user data
# (projects, ODRIX4.INI beyond its first line) is kept. With --check it only looks whether the
# build folder holds everything a layout takes, and names in one line what it lacks (exit 1).
# Usage: layout.sh <build folder> <root>
#        layout.sh --check <build folder>
set -euo pipefail

# Programs: each where its target puts it in the build folder.
programs=(
  ODRIX4:input/ODRIX4
  YUSK4:recognition/YUSK4
  VORN4:calculation/driver/program/VORN4
  ravlet4:output/ravlet4
  TORBELN:pilemaster/TORBELN
  SIDLO:versionup/SIDLO
)
# The build's own tools that lay the installation data out.
tools=(install/tools/install_data install/tools/zmast_tables pilemaster/pmas_defaults)

# What the build folder lacks, one name a line: programs by name, tools by path.
lacking() {
  local entry
  for entry in "${programs[@]}"; do
    [ -f "$1/${entry#*:}" ] && [ -x "$1/${entry#*:}" ] || echo "${entry%%:*} (${entry#*:})"
  done
  for entry in "${tools[@]}"; do
    [ -f "$1/$entry" ] && [ -x "$1/$entry" ] || echo "$entry"
  done
}

# A missing program or tool is an error before anything is laid out, so an installation never
# lacks a program that the others start.
check() {
  local missing list
  mapfile -t missing < <(lacking "$1")
  [ ${#missing[@]} -eq 0 ] && return 0
  printf -v list '%s, ' "${missing[@]}"
  echo "layout.sh: missing from the build $1: ${list%, }" >&2
  exit 1
}

if [ "${1:-}" = --check ]; then
  [ $# -eq 2 ] || { echo "usage: layout.sh --check <build folder>" >&2; exit 2; }
  check "$2"
  exit 0
fi

build=$1
root=$2
check "$build"
src=$(cd "$(dirname "$0")/.." && pwd)
inst="$root/c/ODRIX4"
data="$root/c/ODRIX4DATA"
mkdir -p "$inst" "$data" "$root/windows"

for entry in "${programs[@]}"; do
  exe=${entry%%:*}
  f="$build/${entry#*:}"
  # Only a program newer than the installed one is copied: a second start costs nothing.
  [ "$inst/$exe" -nt "$f" ] || cp -f "$f" "$inst/$exe"
done

# Installation data and help texts: text sources are UTF-8 here and Shift-JIS in the
# installation. One process converts and copies what is missing or older than its source.
"$build/install/tools/install_data" "$src/install" "$inst"

# Line 1 of ODRIX4.INI is the installation path; the rest of the file is kept.
ini="$root/windows/ODRIX4.INI"
first=""
[ -f "$ini" ] && IFS= read -r first < "$ini" || true
if [ "$first" = $'C:\\ODRIX4\\\r' ]; then
  :  # already right: the file is left as it is
elif [ -f "$ini" ]; then
  tail -n +2 "$ini" > "$ini.rest" || true
  printf 'C:\\ODRIX4\\\r\n' > "$ini"
  cat "$ini.rest" >> "$ini"
  rm -f "$ini.rest"
else
  printf 'C:\\ODRIX4\\\r\n' > "$ini"
fi
# The standard masters: every table of the catalogue, the masters from the text sources of
# install/zmast; tables already there are the user's and stay.
mkdir -p "$inst/zmast"
"$build/install/tools/zmast_tables" "$src/install/zmast" "$inst/zmast" --keep
# The standard pile masters a fresh installation starts from (six records of default contents).
pmas="$build/pilemaster/pmas_defaults"
if [ ! -f "$inst/zmast/FTPMAS.DAT" ] || [ ! -f "$inst/zmast/FTPMAS2.DAT" ]; then
  "$pmas" "$inst/zmast"
fi
[ -f "$inst/CRDIR.DAT" ] || printf 'C:\\ODRIX4DATA\\\r\n' > "$inst/CRDIR.DAT"
[ -f "$data/ODRIX.WBD" ] || printf 'C:\\ODRIX4DATA\\\r\n1\r\n' > "$data/ODRIX.WBD"
[ -f "$data/WBUK.DAT" ] || printf '1' > "$data/WBUK.DAT"

# The default printer is the PDF printer, unless WIN.INI names one already.
winini=$(find "$root/windows" -maxdepth 1 -iname win.ini | head -1)
[ -n "$winini" ] || winini="$root/windows/WIN.INI"
device_line=$'device=PDF,pdf,PDF:\r'
if [ ! -f "$winini" ]; then
  printf '[windows]\r\n%s\n' "$device_line" > "$winini"
elif ! awk '/^[ \t]*\[/ { s = tolower($0) } s ~ /^[ \t]*\[windows\]/ && tolower($0) ~ /^[ \t]*device[ \t]*=/ { f = 1 } END { exit !f }' "$winini"; then
  awk -v line="$device_line" '{ print } !done && tolower($0) ~ /^[ \t]*\[windows\]/ { print line; done = 1 }
    END { if (!done) { print "[windows]\r"; print line } }' "$winini" > "$winini.new"
  mv "$winini.new" "$winini"
fi
