#!/usr/bin/env bash
# Prints where a test run's time went: the ten slowest tests of the JUnit file ctest wrote
# (--output-junit), the tests GoogleTest skipped, then the time of each label as ctest summed
# it in its log. test.sh calls it at the end of every run, passed or not, so that a slowdown is
# seen where it starts.
# Usage: test_times.sh <junit.xml> <ctest log>
set -u
junit=$1 log=$2
if [ -f "$junit" ]; then
  echo "The ten slowest tests (seconds):"
  # One <testcase name="..." classname="..." time="..." ...> element a line, as ctest writes it.
  sed -n 's/.*<testcase name="\([^"]*\)".* time="\([0-9.]*\)".*/\2 \1/p' "$junit" |
    sort -rn | head -10 | awk '{ printf "%10.1f  %s\n", $1, $2 }'
  # A suite runs as one ctest test, which passes with a test of it that GoogleTest skipped:
  # those are named here from the output the JUnit file keeps.
  skipped=$(grep -o '\[  SKIPPED \] [^ ]* ([0-9]* ms)' "$junit" | sed 's/^\[  SKIPPED \] \([^ ]*\) .*/\1/' | sort -u)
  if [ -n "$skipped" ]; then
    echo "Tests that GoogleTest skipped:"
    echo "$skipped" | sed 's/^/  /'
  fi
fi
if [ -f "$log" ]; then
  echo "The time of each label:"
  sed -n '/^Label Time Summary:/,/^$/{/^Label Time Summary:/d;/^$/d;p}' "$log" | sed 's/^/  /'
fi
