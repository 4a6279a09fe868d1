#!/bin/sh
# One case of a GoogleTest program for CTest (see tests/gtest_cases.sh):
#
#   gtest_case.sh RESULTS EXE CASE DPI
#
# reports the case's result from the run of all cases when that ran earlier in this CTest run, and
# otherwise runs the case alone. Every case of the suite passes through here, so it starts no other
# program on the way to its result.
results=$1
name=$3

# CTest starts both kinds of entries itself: the same parent means the same CTest run.
session=""
[ -r "$results/session" ] && read -r session <"$results/session"
if [ "$session" = "$PPID" ] && [ -r "$results/cases" ]; then
  while read -r number status case_name; do
    [ "$case_name" = "$name" ] || continue
    while IFS= read -r line; do printf '%s\n' "$line"; done <"$results/$number.log"
    case $status in
      passed | skipped) exit 0 ;;
      unfinished) echo "The case did not finish: its program ended during it."; exit 1 ;;
      *) exit 1 ;;
    esac
  done <"$results/cases"
fi
exec bash "$(dirname "$0")/gtest_cases.sh" case "$@"
