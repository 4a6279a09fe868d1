#!/usr/bin/env bash
# Runs the cases of a GoogleTest program under Wine for CTest; cmake/wine_tests.cmake registers the
# entries that call it. The Wine environment (prefix, debug channels) comes from the caller.
#
#   gtest_cases.sh list EXE FILTER
#       the program's cases, one "Suite.Case" a line (disabled ones left out)
#   gtest_cases.sh run RESULTS EXE FILTER DPI
#       all the (filtered) cases in one process; each case's result and output are kept in the folder
#       RESULTS for the entries below, marked with this CTest run
#   gtest_cases.sh case RESULTS EXE CASE DPI
#       one case run alone (tests/gtest_case.sh reports it from the run above when it can)
#   gtest_cases.sh restore-dpi
#       the display's own resolution again
#
# A DPI other than 0 sets the display's resolution for the programs started meanwhile, and puts it back.
set -uo pipefail

mode=$1
shift

# CTest starts both kinds of entries itself: the same parent means the same CTest run.
session=$PPID

program() {
  local exe=$1
  shift
  cd "$(dirname "$exe")" && wine "$exe" --gtest_color=no "$@" </dev/null 2>&1
}

restore_display_dpi() {
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f </dev/null >/dev/null 2>&1 || true
}

# Runs the rest of the arguments with the display at `dpi` dots per inch (0: as it is).
at_display_dpi() {
  local dpi=$1
  shift
  if [ "$dpi" = 0 ]; then
    "$@"
    return
  fi
  trap restore_display_dpi EXIT
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
  "$@"
  local status=$?
  restore_display_dpi
  trap - EXIT
  return $status
}

# Passes the program's output (on standard input) on, and splits it into RESULTS/<n>.log per case and
# the index RESULTS/cases, a line "<n> passed|failed|skipped|unfinished <Suite.Case>" per case.
keep_results() {
  awk -v folder="$1" '
    function finish(status) {
      if (current == "") return
      print count, status, current >> (folder "/cases")
      close(file)
      current = ""
    }
    function ends(tag) {
      return current != "" && index($0, tag current) == 1 &&
             (length($0) == length(tag current) || substr($0, length(tag current) + 1, 1) ~ /[ ,]/)
    }
    { sub(/\r$/, ""); print; fflush() }
    # A case starts only after the one before has ended: lines of a test program that a case runs
    # itself belong to that case.
    /^\[ RUN      \] / && current == "" {
      current = substr($0, 14)
      file = folder "/" (++count) ".log"
    }
    current != "" { print > file }
    ends("[       OK ] ") { finish("passed") }
    ends("[  FAILED  ] ") { finish("failed") }
    ends("[  SKIPPED ] ") { finish("skipped") }
    END { finish("unfinished") }
  '
}

case "$mode" in
  list)
    exe=$1
    program "$exe" --gtest_list_tests --gtest_filter="$2" | tr -d '\r' | awk '
      /^[^ ]/ { suite = $1 }
      /^  / { name = suite $1; if (name !~ /(^|\.)DISABLED_/) print name }'
    ;;

  run)
    results=$1 exe=$2 filter=$3 dpi=$4
    rm -rf "$results"
    mkdir -p "$results"
    at_display_dpi "$dpi" program "$exe" --gtest_filter="$filter" | keep_results "$results"
    status=${PIPESTATUS[0]}
    echo "$session" >"$results/session"
    exit "$status"
    ;;

  case)
    # Reached only when the run of all cases has no result for this one (tests/gtest_case.sh).
    results=$1 exe=$2 name=$3 dpi=$4
    at_display_dpi "$dpi" program "$exe" --gtest_filter="$name"
    ;;

  restore-dpi)
    restore_display_dpi
    ;;

  *)
    echo "gtest_cases.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
