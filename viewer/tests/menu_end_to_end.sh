#!/usr/bin/env bash
# End to end: starts the real helix.exe, chooses Model and Rotation items through its menu with the
# keyboard (Alt opens the menu bar; "Model" and "Rotation" have no mnemonic, so arrow keys reach them),
# and checks each picture in the view as X shows it on the screen.
#
#   menu_end_to_end.sh HELIX_EXE HELIX_WINDOW_EXE SCREEN_PICTURE OUTPUT_FOLDER
set -euo pipefail

# shellcheck source=viewer/tests/screen_capture.sh
. "$(dirname "$0")/screen_capture.sh"
# shellcheck source=tools/wine_session.sh
. "$(dirname "$0")/../../tools/wine_session.sh"

start_helix
window=$(wait_for_window "Untitled - helix" 10) || fail "helix showed no window within 10 s"
# Without a window manager the keyboard focus follows the pointer, and Wine gives it to the window it
# activates; keys sent before the window holds it go elsewhere.
xdotool mousemove --window "$window" 300 200
focus=""
for _ in $(seq 1 200); do
  focus=$(xdotool getwindowfocus 2>/dev/null || true)
  [ "$focus" = "$window" ] && break
  sleep 0.05
done
[ "$focus" = "$window" ] || fail "helix's window did not take the keyboard focus within 10 s"
find_view

# Chooses item `item` (counting from 0) of popup `popup` (0 File, 1 Model, 2 Rotation, 3 Help), then
# waits, bounded, for a picture other than `previous_hash`.
choose() {
  local popup=$1 item=$2 name=$3 previous_hash=$4 keys=(alt)
  for _ in $(seq 1 "$popup"); do keys+=(Right); done
  keys+=(Down)
  for _ in $(seq 1 "$item"); do keys+=(Down); done
  keys+=(Return)
  xdotool key --delay 30 "${keys[@]}"
  wait_for_picture "$name" "no new picture on the screen after choosing $name" differs_from "$previous_hash"
  keep_capture "$name"
}

wait_for_picture menu_start "no tube on the screen at start" shows_tube
choose 1 1 menu_line_strip "${picture[hash]}"
line_hash=${picture[hash]}
line_tube=$(tube_pixels)
[ "${picture[blue]}" -gt 200 ] || fail "line strips: too few blue pixels (${picture[blue]})"

choose 1 0 menu_triangle_strip "$line_hash"
strip_hash=${picture[hash]}
strip_tube=$(tube_pixels)
shows_tube || fail "triangle strips: red ${picture[red]}, blue ${picture[blue]}"
[ "$strip_tube" -gt $((3 * line_tube)) ] || fail "filled tube ($strip_tube) not fuller than lines ($line_tube)"

choose 2 0 menu_rotation_90 "$strip_hash"
twisted_tube=$(tube_pixels)
# The twist turns the rings, not the tube's outline: about as much tube on screen as before.
[ $((twisted_tube * 10)) -gt $((strip_tube * 8)) ] && [ $((twisted_tube * 10)) -lt $((strip_tube * 12)) ] ||
  fail "twisted tube has $twisted_tube tube pixels against $strip_tube"

choose 1 2 menu_points "${picture[hash]}"
points_tube=$(tube_pixels)
[ "$points_tube" -gt 300 ] && [ "$points_tube" -lt "$strip_tube" ] || fail "points: $points_tube tube pixels"

rm -f "$last_capture"
kill -0 "$helix_pid" 2>/dev/null || fail "helix ended"
echo "helix answered its Model and Rotation menus with the expected pictures"
