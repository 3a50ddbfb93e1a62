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

# A fresh identity for a project laid out here (PROJECT.ID, one 24-byte record as the programs
# write it: "WPID", the checksum of the id, 128 random bits never all 0), so that the marks and
# journals left for it are told apart from another project's as the programs' own projects are.
project_id() {
  local -a bytes=()
  local h b sum record
  for _ in 1 2 3; do
    read -r -a bytes <<< "$(od -An -v -tu1 -N16 /dev/urandom | tr '\n' ' ')"
    [ "${#bytes[@]}" -eq 16 ] && [ -n "$(printf '%s' "${bytes[@]}" | tr -d 0)" ] && break
  done
  [ "${#bytes[@]}" -eq 16 ] || { echo "samples.sh: no random bytes for $1/PROJECT.ID" >&2; return 1; }
  h=$((0xcbf29ce484222325))
  for b in "${bytes[@]}"; do h=$(( (h ^ b) * 0x100000001b3 )); done  # wraps at 64 bits, as the programs' sum
  sum=$(( (h ^ (h >> 32)) & 0xffffffff ))
  record='WPID'
  for b in $((sum & 255)) $((sum >> 8 & 255)) $((sum >> 16 & 255)) $((sum >> 24 & 255)) "${bytes[@]}"; do
    record+=$(printf '\\%03o' "$b")
  done
  # shellcheck disable=SC2059 # the record is octal escapes only
  printf "$record" > "$1/PROJECT.NEW" && mv -f "$1/PROJECT.NEW" "$1/PROJECT.ID"
}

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
  project_id "$project"
done
