#!/usr/bin/env bash
# Measures helix against the bare baseline in one run, interleaved, and prints medians (of each ratio,
# the median of the rounds' own ratios):
#   (a) a Rotation command to its complete picture at 800 x 600, against the baseline's own Rotation
#       command (a WM_COMMAND to its frame, which sends its view the paint, as a program written by hand
#       would) and its paint of the same scene sent straight to its view, and an empty paint (clear and
#       flush only); one repetition each in turns, each program's window on top in its own turn (see
#       turns.h), the baseline's turns alternating between the command and the paint;
#   (b) start to the first picture (the program first idle after its first paint) and to the window,
#       observed from another process, with notepad's start to its window beside them;
#   (c) the peak working set after the first picture.
# With --steps it measures where the time of (a) goes instead: the same turns, each command and paint
# traced at the platform calls that bound its steps (see step_marks.h), and prints the median of every
# step and of every phase.
#
#   viewer/bench/run_bench.sh [--arch x86|x64] [--steps] [COMMAND_REPETITIONS [START_ROUNDS]]
#
# Without --arch it measures each build this machine runs, x86 then x64, each in its own prefix
# (build/<arch>/wineprefix) with its own Wine server; where 32-bit code cannot run, x64 alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

# shellcheck source=tools/architectures.sh
. "$root/tools/architectures.sh"
select_architectures each "usage: $0 [--arch x86|x64] [--steps] [COMMAND_REPETITIONS [START_ROUNDS]]" "$@" ||
  exit $?
shift "$architecture_arguments"
mode=--turns
if [ "${1:-}" = --steps ]; then
  mode=--steps
  shift
fi
repetitions=${1:-1200}
rounds=${2:-21}

"$root/tools/setup.sh"
# shellcheck source=tools/wine_session.sh
. "$root/tools/wine_session.sh"
architecture_cmake_settings
for arch in "${architectures[@]}"; do
  cmake --preset "$arch" --no-warn-unused-cli "${architecture_settings[@]}" >/dev/null
  cmake --build --preset "$arch" --target helix helix_bench baseline bench_probe >/dev/null
done

threads=${LP_NUM_THREADS:-$(nproc)}
export LP_NUM_THREADS=$threads
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
values() { grep -o "$1=[0-9.]*" "$2" | cut -d= -f2; }
field() { values "$1" "$2" | median; }
# The median of the rounds' own ratios of two columns of numbers: a slow stretch of the machine, which
# touches both sides of a round, moves it least.
ratio() { paste "$1" "$2" | awk '{ print $1 / $2 }' | median | awk '{ printf "%.2f", $1 }'; }
# Column $1 of the rows of file $2 from the rounds of kind $3: "paint" (the odd rounds, in which the
# baseline painted the scene) or "command" (the even ones, in which it took its Rotation command).
rounds_of() { awk -v column="$1" -v kind="$3" '(NR % 2 == 1) == (kind == "paint") { print $column }' "$2"; }
# The values of the field named exactly $1 in the lines of kind $2 of file $3 (see step_marks.h).
step_values() {
  awk -v key="$1" -v kind="kind=$2" '$1 == kind {
    for (i = 2; i <= NF; ++i) { n = index($i, "="); if (substr($i, 1, n - 1) == key) print substr($i, n + 1) }
  }' "$3"
}
step_median() {
  local found
  found=$(step_values "$@")
  if [ -n "$found" ]; then echo "$found" | median | awk '{ printf "%.1f", $1 }'; else echo -; fi
}

# The median of each phase and each step of helix's commands ($1) and the baseline's commands, paints
# and empty paints ($2), in microseconds, one row each: phases in their order, each followed by its steps.
step_table() {
  local steps phase step
  steps=$(awk '$1 ~ /^kind=/ && !seen[$1]++ { for (i = 2; i <= NF; ++i) { split($i, part, "="); print part[1] } }' \
    "$1" "$2" | awk '!seen[$0]++')
  printf '%-64s %9s %9s %9s %9s\n' "step (us)" "helix" "command" "paint" "empty"
  for phase in route handler paint draw after total; do
    printf '%-64s %9s %9s %9s %9s\n' "$phase" "$(step_median "$phase" command "$1")" \
      "$(step_median "$phase" command "$2")" "$(step_median "$phase" paint "$2")" "$(step_median "$phase" empty "$2")"
    for step in $(echo "$steps" | grep "^$phase/"); do
      printf '  %-62s %9s %9s %9s %9s\n' "${step#*/}" "$(step_median "$step" command "$1")" \
        "$(step_median "$step" command "$2")" "$(step_median "$step" paint "$2")" "$(step_median "$step" empty "$2")"
    done
  done
  echo "each step includes one clock reading: $(values note "$1" | head -1) us in helix, $(values note "$2" | head -1) us in the baseline"
}

# Starts helix, baseline or notepad once in the build of $bench and $build and adds its figures to
# $out/start_<program>.txt.
start() {
  case "$1" in
    helix) wine "$bench/bench_probe.exe" start "Untitled - helix" "$(windows_path "$build/viewer/helix.exe")" ;;
    baseline) wine "$bench/bench_probe.exe" start baseline "$(windows_path "$bench/baseline.exe")" ;;
    notepad) wine "$bench/bench_probe.exe" start "Untitled - Notepad" 'C:\windows\notepad.exe' ;;
  esac >>"$out/start_$1.txt"
}

# One build's figures, in a subshell of its own: its Wine environment, prefix and server end with it.
measure() (
  local arch=$1 build="$root/build/$1" out holder baseline load_before
  local bench="$build/viewer/bench"
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  out=$(mktemp -d)
  load_wine_environment "$arch"
  trap 'kill "${holder:-}" 2>/dev/null || true; stop_wineserver; rm -rf "$out"' EXIT
  ensure_prefix "$build/wineprefix"
  start_wineserver

  # Wine's desktop process stays up between the runs below.
  wine "$bench/bench_probe.exe" hold </dev/null >/dev/null 2>&1 &
  holder=$!

  # (a) One command of helix, then one turn of the baseline (its command or its paint, then an empty
  # paint), and so on.
  wine "$bench/baseline.exe" "$mode" helix_bench_baseline helix_bench_helix 0 "$repetitions" \
    "$(windows_path "$out/baseline.txt")" </dev/null >/dev/null 2>&1 &
  baseline=$!
  wine "$bench/helix_bench.exe" "$mode" helix_bench_helix helix_bench_baseline 1 "$repetitions" \
    "$(windows_path "$out/helix.txt")" </dev/null >/dev/null 2>&1
  wait "$baseline"
  if [ "$mode" = --steps ]; then
    echo "== $arch build ($build), prefix $build/wineprefix"
    echo "llvmpipe threads: $threads (cores: $(nproc)); $repetitions turns each, traced"
    echo "load average (1, 5, 15 minutes): $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after"
    step_table "$out/helix.txt" "$out/baseline.txt"
    return
  fi
  local command_ms bare_command_ms scene_ms empty_ms
  command_ms=$(awk '{ print $1 }' "$out/helix.txt" | median)
  bare_command_ms=$(rounds_of 1 "$out/baseline.txt" command | median)
  scene_ms=$(rounds_of 1 "$out/baseline.txt" paint | median)
  empty_ms=$(rounds_of 2 "$out/baseline.txt" paint | median)

  # (b), (c) Start-up rounds, the three programs in turn, helix and the baseline taking turns at going first.
  local round
  for round in $(seq 1 "$rounds"); do
    if [ $((round % 2)) = 1 ]; then start baseline; start helix; else start helix; start baseline; fi
    start notepad
  done

  echo "== $arch build ($build), prefix $build/wineprefix"
  echo "llvmpipe threads: $threads (cores: $(nproc)); $repetitions turns each, $rounds start-ups each"
  echo "load average (1, 5, 15 minutes): $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after"
  echo "(a) command to complete picture, helix:      $command_ms ms"
  echo "    command to complete picture, baseline:   $bare_command_ms ms   helix / baseline command = $(ratio \
    <(rounds_of 1 "$out/helix.txt" command) <(rounds_of 1 "$out/baseline.txt" command))"
  echo "    paint of the same scene, baseline:       $scene_ms ms   helix / baseline paint = $(ratio \
    <(rounds_of 1 "$out/helix.txt" paint) <(rounds_of 1 "$out/baseline.txt" paint))"
  echo "    baseline command / paint = $(ratio <(rounds_of 1 "$out/baseline.txt" command) \
    <(rounds_of 1 "$out/baseline.txt" paint))"
  echo "    empty paint (clear and flush), baseline: $empty_ms ms   scene / empty = $(ratio \
    <(rounds_of 1 "$out/baseline.txt" paint) <(rounds_of 2 "$out/baseline.txt" paint))"
  local program
  for program in helix baseline notepad; do
    printf '(b) %-8s start to window %7s ms, to first picture (idle) %7s ms\n' "$program" \
      "$(field window_ms "$out/start_$program.txt")" "$(field idle_ms "$out/start_$program.txt")"
  done
  echo "    helix / baseline (first picture) = $(ratio <(values idle_ms "$out/start_helix.txt") \
    <(values idle_ms "$out/start_baseline.txt")), baseline / notepad (window) = $(ratio \
    <(values window_ms "$out/start_baseline.txt") <(values window_ms "$out/start_notepad.txt"))"
  for program in helix baseline notepad; do
    printf '(c) %-8s peak working set %8s KiB\n' "$program" "$(field peak_working_set_kib "$out/start_$program.txt")"
  done
  echo "    helix / baseline = $(ratio <(values peak_working_set_kib "$out/start_helix.txt") \
    <(values peak_working_set_kib "$out/start_baseline.txt"))"
)

trap stop_display EXIT
ensure_display
if [ "$RUNS_X86" != yes ]; then echo "x86 left out: $X86_NOT_RUN_REASON"; fi
for arch in "${architectures[@]}"; do measure "$arch"; done
