#!/usr/bin/env bash
# Builds and runs dialog_bench under Wine, in the build tree's prefix with a display of its own, and
# prints the machine's load beside its figures.
#
#   directory_server/bench/run_dialog_bench.sh [ROUNDS [CPUS]]
#
# CPUS, a processor list such as 0,1, pins the benchmark, the Wine server and the display it starts
# (with no DISPLAY set) to those processors and gives llvmpipe one thread for each, as on a smaller machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-61}
cpus=${2:-}
if [ -n "$cpus" ] && [ -z "${DIALOG_BENCH_PINNED:-}" ]; then
  DIALOG_BENCH_PINNED=1 LP_NUM_THREADS=$(taskset -c "$cpus" nproc) exec taskset -c "$cpus" "$0" "$@"
fi
cd "$root"

"$root/tools/setup.sh"
# shellcheck source=tools/wine_session.sh
. "$root/tools/wine_session.sh"
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null

trap 'stop_wineserver; stop_display' EXIT
ensure_display
ensure_prefix "$root/build/wineprefix"
start_wineserver

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
wine "$root/build/directory_server/bench/dialog_bench.exe" "$rounds" </dev/null
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
