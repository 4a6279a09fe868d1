#!/usr/bin/env bash
# What a person running helix sees: starts the real helix.exe and checks its view in captures of the
# whole screen as X shows it (xwd of the root window): the tube at start with no command chosen, the
# picture after every Model and Rotation command, and the picture after the frame is resized. Every
# wait is bounded and waits for the action's own picture; pictures are compared pixel for pixel with
# the one that a later, fresh repaint at the same size puts on the screen.
#
#   screen_end_to_end.sh HELIX_EXE HELIX_WINDOW_EXE SCREEN_PICTURE OUTPUT_FOLDER
set -euo pipefail

# shellcheck source=viewer/tests/screen_capture.sh
. "$(dirname "$0")/screen_capture.sh"

start_helix
find_view

# Sends a command and waits for its picture to replace `previous`; every command below changes it.
choose() {
  local id=$1 name=$2 previous=$3
  window command "$id" || fail "the command $name was not delivered"
  wait_for_picture "$name" "no new picture on the screen after $name" differs_from "$previous"
}

# The picture that a fresh repaint at the current size puts on the screen, in `fresh`: Model,
# LINE_STRIP and back to TRIANGLE_STRIP, each waited for by what it shows, since what the view showed
# before is not known.
fresh_strip_picture() {
  window command 32772 || fail "the command LINE_STRIP was not delivered"
  wait_for_picture "$1-lines" "no line strips on the screen at $view" shows_lines
  window command 32771 || fail "the command TRIANGLE_STRIP was not delivered"
  wait_for_picture "$1" "no filled tube on the screen at $view" shows_tube
  fresh=${picture[hash]}
}

# ---- At start: the tube, complete, with no command chosen ----
wait_for_picture start "no tube on the screen at start" shows_tube
keep_capture start
start=${picture[hash]}
strip_tube=$(tube_pixels)

# ---- Model commands ----
choose 32772 line_strip "$start"
keep_capture line_strip
line_tube=$(tube_pixels)
[ "${picture[blue]}" -gt 200 ] || fail "line strips: too few blue pixels (${picture[blue]})"
[ "$strip_tube" -gt $((3 * line_tube)) ] || fail "the filled tube ($strip_tube) is not fuller than lines ($line_tube)"
choose 32773 points "${picture[hash]}"
keep_capture points
points_tube=$(tube_pixels)
[ "$points_tube" -gt 300 ] && [ "$points_tube" -lt "$line_tube" ] || fail "points: $points_tube tube pixels"
choose 32771 triangle_strip "${picture[hash]}"
equals "$start" || fail "the start picture differs from a repaint of the same scene: it was stale or incomplete"

# ---- Rotation commands, all with filled strips ----
declare -A seen=(["$start"]=0)
previous=$start
for rotation in 90:32774 45:32775 15:32776 0:32777 -5:32781 -15:32782 -30:32783; do
  degrees=${rotation%%:*}
  choose "${rotation#*:}" "rotation_$degrees" "$previous"
  keep_capture "rotation_$degrees"
  previous=${picture[hash]}
  twisted_tube=$(tube_pixels)
  # The twist turns the rings, not the tube's outline: about as much tube on the screen as untwisted.
  [ $((twisted_tube * 10)) -gt $((strip_tube * 8)) ] && [ $((twisted_tube * 10)) -lt $((strip_tube * 12)) ] ||
    fail "rotation $degrees: $twisted_tube tube pixels against $strip_tube untwisted"
  if [ "$degrees" = 0 ]; then
    equals "$start" || fail "rotation 0 differs from the untwisted start picture"
  elif [ -n "${seen[$previous]:-}" ]; then
    fail "rotation $degrees shows the same picture as rotation ${seen[$previous]}"
  fi
  seen[$previous]=$degrees
done

# ---- Resizing the frame ----
# The reference at each size comes from a fresh repaint there; then the frame is resized to it again,
# and the paint that follows the resize alone must put exactly that picture on the screen.
resize() {
  view=$(window resize "$1" "$2") || fail "the frame could not be resized to $1 x $2"
}
resize 640 480
fresh_strip_picture small_reference
small=$fresh
resize 1200 960
fresh_strip_picture large_reference
large=$fresh
keep_capture large_reference
resize 640 480
wait_for_picture smaller "the view shows no fresh picture after shrinking to $view" equals "$small"
keep_capture smaller
resize 1200 960
wait_for_picture larger "the view shows no fresh picture after growing to $view" equals "$large"
keep_capture larger

rm -f "$last_capture"
kill -0 "$helix_pid" 2>/dev/null || fail "helix ended"
echo "helix's view showed the expected pictures at start, after every command and after resizing"
