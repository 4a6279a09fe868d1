#!/usr/bin/env bash
# Measures helix against the bare baseline in one run, interleaved, and prints medians:
#   (a) a Rotation command to its complete picture at 800 x 600, against the baseline's paint of the same
#       scene and an empty paint (clear and flush only), one repetition each in turns;
#   (b) start to the first picture (the program first idle after its first paint) and to the window,
#       observed from another process, with notepad's start to its window beside them;
#   (c) the peak working set after the first picture.
#
#   viewer/bench/run_bench.sh [COMMAND_REPETITIONS [START_ROUNDS]]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
repetitions=${1:-600}
rounds=${2:-21}

"$root/tools/setup.sh"
# shellcheck source=tools/wine_session.sh
. "$root/tools/wine_session.sh"
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null

trap 'kill "${holder:-}" 2>/dev/null || true; stop_wineserver; stop_display' EXIT
ensure_display
ensure_prefix "$root/build/wineprefix"
start_wineserver

bench="$root/build/viewer/bench"
out=$(mktemp -d)
win() { wine winepath -w "$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Wine's desktop process stays up between the runs below.
wine "$bench/bench_probe.exe" hold </dev/null >/dev/null 2>&1 &
holder=$!

threads=${LP_NUM_THREADS:-$(nproc)}
export LP_NUM_THREADS=$threads

# (a) One command of helix, then one paint of the baseline (scene, then empty), and so on.
wine "$bench/baseline.exe" --turns helix_bench_baseline helix_bench_helix 0 "$repetitions" \
  "$(win "$out")\\baseline.txt" </dev/null >/dev/null 2>&1 &
baseline=$!
wine "$bench/helix_bench.exe" --turns helix_bench_helix helix_bench_baseline 1 "$repetitions" \
  "$(win "$out")\\helix.txt" </dev/null >/dev/null 2>&1
wait "$baseline"
command_ms=$(awk '{ print $1 }' "$out/helix.txt" | median)
scene_ms=$(awk '{ print $1 }' "$out/baseline.txt" | median)
empty_ms=$(awk '{ print $2 }' "$out/baseline.txt" | median)

# (b), (c) Start-up rounds, the three programs in turn.
for _ in $(seq 1 "$rounds"); do
  wine "$bench/bench_probe.exe" start baseline "$(win "$bench/baseline.exe")" >>"$out/start_baseline.txt"
  wine "$bench/bench_probe.exe" start "Untitled - helix" "$(win "$root/build/viewer/helix.exe")" >>"$out/start_helix.txt"
  wine "$bench/bench_probe.exe" start "Untitled - Notepad" 'C:\windows\notepad.exe' >>"$out/start_notepad.txt"
done
field() { grep -o "$1=[0-9.]*" "$2" | cut -d= -f2 | median; }

echo "llvmpipe threads: $threads (cores: $(nproc)); $repetitions paints each, $rounds start-ups each"
echo "(a) command to complete picture, helix:      $command_ms ms"
echo "    paint of the same scene, baseline:       $scene_ms ms   helix / baseline = $(ratio "$command_ms" "$scene_ms")"
echo "    empty paint (clear and flush), baseline: $empty_ms ms   scene / empty = $(ratio "$scene_ms" "$empty_ms")"
for program in helix baseline notepad; do
  printf '(b) %-8s start to window %7s ms, to first picture (idle) %7s ms\n' "$program" \
    "$(field window_ms "$out/start_$program.txt")" "$(field idle_ms "$out/start_$program.txt")"
done
echo "    helix / baseline (first picture) = $(ratio "$(field idle_ms "$out/start_helix.txt")" "$(field idle_ms "$out/start_baseline.txt")")," \
  "baseline / notepad (window) = $(ratio "$(field window_ms "$out/start_baseline.txt")" "$(field window_ms "$out/start_notepad.txt")")"
for program in helix baseline notepad; do
  printf '(c) %-8s peak working set %8s KiB\n' "$program" "$(field peak_working_set_kib "$out/start_$program.txt")"
done
echo "    helix / baseline = $(ratio "$(field peak_working_set_kib "$out/start_helix.txt")" "$(field peak_working_set_kib "$out/start_baseline.txt")")"
rm -rf "$out"
