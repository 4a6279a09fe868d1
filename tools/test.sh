#!/usr/bin/env bash
# Installs what is missing, configures and builds both architectures, and runs the whole suite under
# Wine: the x64 build's tests on every machine, the x86 build's where the machine executes 32-bit code.
# Where it cannot, the x86 build is still built, the x64 side reads its files, and its own tests are
# reported as not run, with the reason. ONLY_64BIT=1 treats any machine as one that cannot.
# Arguments go to each architecture's ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# shellcheck source=tools/architectures.sh
. "$root/tools/architectures.sh"
describe_architectures

"$root/tools/setup.sh"
# shellcheck source=tools/wine_session.sh
. "$root/tools/wine_session.sh"

# The x86 build first: the x64 build's tests read its files where the x86 ones cannot run.
architecture_cmake_settings
for arch in x86 x64; do
  cmake --preset "$arch" "${architecture_settings[@]}" >/dev/null
  cmake --build --preset "$arch"
done

trap 'stop_display' EXIT
ensure_display

# Without arguments each test program runs once with all its cases; the cases' own entries (label
# "case") are there to be picked by name, as in tools/test.sh -R 'DialogBehaviour.Accept'.
if [ "$#" -eq 0 ]; then set -- -LE '^case$'; fi

# One architecture's suite in its own prefix, with its own server, in a subshell of its own environment.
run_suite() {
  local arch=$1
  shift
  (
    load_wine_environment "$arch"
    if [ "$arch" = x64 ] || [ "$RUNS_X86" = yes ]; then
      trap 'stop_wineserver' EXIT
      ensure_prefix "$root/build/$arch/wineprefix"
      start_wineserver
      # Wine's desktop process stays up between the tests (tests/desktop_holder.cpp says why).
      wine "$root/build/$arch/tests/desktop_holder.exe" </dev/null >/dev/null 2>&1 &
    else
      echo "x86: its tests are not run: $X86_NOT_RUN_REASON"
    fi
    ctest --preset "$arch" "$@"
  )
}

# CTest's closing line in an architecture's log: the pass count of a run, the count of a listing (-N), or
# that no test matched the arguments there.
suite_summary() {
  local line
  line=$(grep -E '^[0-9]+% tests passed|^Total Tests: |^No tests were found' "$1" | tail -n1 || true)
  echo "${line:-ctest printed no summary}"
}

# Both architectures run, whatever the first one gave; the exit code is the worse of the two.
status=0
summary=()
for arch in x64 x86; do
  echo "=== $arch"
  set +e
  run_suite "$arch" "$@" 2>&1 | tee "$root/build/$arch/suite.log"
  arch_status=${PIPESTATUS[0]}
  set -e
  if [ "$arch_status" -gt "$status" ]; then status=$arch_status; fi
  summary+=("$arch: $(suite_summary "$root/build/$arch/suite.log")")
done

echo "=== summary"
for line in "${summary[@]}"; do echo "$line"; done
if [ "$RUNS_X86" != yes ]; then echo "x86: its run-time tests did not run: $X86_NOT_RUN_REASON"; fi
exit "$status"
