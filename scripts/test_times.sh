#!/usr/bin/env bash
# Prints where a test run's time went: the ten slowest tests of the JUnit file ctest wrote
# (--output-junit), then the time of each label as ctest summed it in its log. test.sh calls
# it at the end of every run, passed or not, so that a slowdown is seen where it starts.
# Usage: test_times.sh <junit.xml> <ctest log>
set -u
junit=$1 log=$2
if [ -f "$junit" ]; then
  echo "The ten slowest tests (seconds):"
  # One <testcase name="..." classname="..." time="..." ...> element a line, as ctest writes it.
  sed -n 's/.*<testcase name="\([^"]*\)".* time="\([0-9.]*\)".*/\2 \1/p' "$junit" |
    sort -rn | head -10 | awk '{ printf "%10.1f  %s\n", $1, $2 }'
fi
if [ -f "$log" ]; then
  echo "The time of each label:"
  sed -n '/^Label Time Summary:/,/^$/{/^Label Time Summary:/d;/^$/d;p}' "$log" | sed 's/^/  /'
fi
