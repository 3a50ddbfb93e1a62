#!/usr/bin/env bash
# Lays out an installation under a root: the programs and installation data in C:\ODRIX4,
# the data folder C:\ODRIX4DATA\ and ODRIX4.INI in the Windows directory. Existing user data
# (projects, ODRIX4.INI beyond its first line) is kept.
# Usage: layout.sh <build folder> <root>
set -euo pipefail
build=$1
root=$2
src=$(cd "$(dirname "$0")/.." && pwd)
inst="$root/c/ODRIX4"
data="$root/c/ODRIX4DATA"
mkdir -p "$inst" "$data" "$root/windows"

# Programs: every executable the build made for the suite (the calculation program lies four
# folders down).
for exe in ODRIX4 YUSK4 VORN4 ravlet4 TORBELN SIDLO; do
  f=$(find "$build" -maxdepth 4 -type f -name "$exe" -perm -u+x 2>/dev/null | head -1)
  [ -n "$f" ] && cp -f "$f" "$inst/$exe"
done

# Installation data: text sources are UTF-8 here and Shift-JIS in the installation.
for d in wsr wvr wsdir scr; do
  mkdir -p "$inst/$d"
  [ -d "$src/install/$d" ] || continue
  find "$src/install/$d" -maxdepth 1 -type f ! -name README.md | while read -r f; do
    name=$(basename "$f")
    case "$name" in
      *.ws|*.WS|*.wv|*.txt|*.TXT) iconv -f UTF-8 -t CP932 "$f" > "$inst/$d/$name" ;;
      *) cp -f "$f" "$inst/$d/$name" ;;
    esac
  done
done

# Help texts of the programs, in the installation folder itself.
find "$src/install" -maxdepth 1 -type f -iname '*.hlp' | while read -r f; do
  iconv -f UTF-8 -t CP932 "$f" > "$inst/$(basename "$f")"
done

# Line 1 of ODRIX4.INI is the installation path; the rest of the file is kept.
ini="$root/windows/ODRIX4.INI"
if [ -f "$ini" ]; then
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
zmt=$(find "$build" -maxdepth 4 -type f -name zmast_tables -perm -u+x 2>/dev/null | head -1)
[ -n "$zmt" ] && "$zmt" "$src/install/zmast" "$inst/zmast" --keep
# The standard pile masters a fresh installation starts from (six records of default contents).
pmas=$(find "$build" -maxdepth 3 -type f -name pmas_defaults -perm -u+x 2>/dev/null | head -1)
if [ -n "$pmas" ] && { [ ! -f "$inst/zmast/FTPMAS.DAT" ] || [ ! -f "$inst/zmast/FTPMAS2.DAT" ]; }; then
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
