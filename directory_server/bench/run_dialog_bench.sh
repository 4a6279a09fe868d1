#!/usr/bin/env bash
# Builds and runs dialog_bench under Wine, in each build tree's prefix with a display of its own, and
# prints the machine's load beside its figures.
#
#   directory_server/bench/run_dialog_bench.sh [--arch x86|x64] [ROUNDS [CPUS]]
#
# Without --arch it measures each build this machine runs, x86 then x64, each in its own prefix
# (build/<arch>/wineprefix) with its own Wine server; where 32-bit code cannot run, x64 alone.
# CPUS, a processor list such as 0,1, pins the benchmark, the Wine server and the display it starts
# (with no DISPLAY set) to those processors and gives llvmpipe one thread for each, as on a smaller machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

# shellcheck source=tools/architectures.sh
. "$root/tools/architectures.sh"
arguments=("$@")
select_architectures each "usage: $0 [--arch x86|x64] [ROUNDS [CPUS]]" "$@" || exit $?
shift "$architecture_arguments"
rounds=${1:-61}
cpus=${2:-}
if [ -n "$cpus" ] && [ -z "${DIALOG_BENCH_PINNED:-}" ]; then
  DIALOG_BENCH_PINNED=1 LP_NUM_THREADS=$(taskset -c "$cpus" nproc) exec taskset -c "$cpus" "$0" "${arguments[@]}"
fi

"$root/tools/setup.sh"
# shellcheck source=tools/wine_session.sh
. "$root/tools/wine_session.sh"
architecture_cmake_settings
for arch in "${architectures[@]}"; do
  cmake --preset "$arch" --no-warn-unused-cli "${architecture_settings[@]}" >/dev/null
  cmake --build --preset "$arch" --target dialog_bench >/dev/null
done

# One build's figures, in a subshell of its own: its Wine environment, prefix and server end with it.
measure() (
  local arch=$1 build="$root/build/$1"
  load_wine_environment "$arch"
  trap stop_wineserver EXIT
  ensure_prefix "$build/wineprefix"
  start_wineserver
  echo "== $arch build ($build), prefix $build/wineprefix"
  echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
  wine "$build/directory_server/bench/dialog_bench.exe" "$rounds" </dev/null
  echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
)

trap stop_display EXIT
ensure_display
if [ "$RUNS_X86" != yes ]; then echo "x86 left out: $X86_NOT_RUN_REASON"; fi
for arch in "${architectures[@]}"; do measure "$arch"; done
