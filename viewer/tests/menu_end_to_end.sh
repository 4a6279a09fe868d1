#!/usr/bin/env bash
# End to end: starts the real helix.exe, chooses Model and Rotation items through its menu with the
# keyboard (Alt opens the menu bar; "Model" and "Rotation" have no mnemonic, so arrow keys reach them),
# and checks the picture that OpenGL drew, read from outside the program with gl_shot.
#
#   menu_end_to_end.sh HELIX_EXE GL_SHOT_SOURCE OUTPUT_FOLDER
set -euo pipefail
helix=$1
shot_source=$2
out=$3
mkdir -p "$out"

shot_tool="$out/gl_shot"
if [ ! -x "$shot_tool" ] || [ "$shot_source" -nt "$shot_tool" ]; then
  g++ -std=c++20 -O2 -Wall -Wextra "$shot_source" -o "$shot_tool" -lX11 -lXcomposite
fi

wine "$helix" </dev/null >/dev/null 2>&1 &
helix_pid=$!
trap 'kill "$helix_pid" 2>/dev/null || true; wait "$helix_pid" 2>/dev/null || true' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Bounded polling for the main window.
window=""
for _ in $(seq 1 200); do
  window=$(xdotool search --onlyvisible --name '^Untitled - helix$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || fail "helix showed no window within 10 s"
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

# Counts of the last picture: "width=.. height=.. lit=.. red=.. blue=.. green=.. hash=..".
declare -A picture
take_picture() {
  local line
  line=$("$shot_tool" "$out/$1.ppm") || return 1
  for field in $line; do picture[${field%%=*}]=${field#*=}; done
  convert "$out/$1.ppm" "$out/$1.png" && rm -f "$out/$1.ppm"
}

# Chooses item `item` (counting from 0) of popup `popup` (0 File, 1 Model, 2 Rotation, 3 Help), then
# waits, bounded, for a picture other than `previous_hash`.
choose() {
  local popup=$1 item=$2 name=$3 previous_hash=$4 keys=(alt)
  for _ in $(seq 1 "$popup"); do keys+=(Right); done
  keys+=(Down)
  for _ in $(seq 1 "$item"); do keys+=(Down); done
  keys+=(Return)
  xdotool key --delay 30 "${keys[@]}"
  for _ in $(seq 1 100); do
    if take_picture "$name" && [ "${picture[hash]}" != "$previous_hash" ] && [ "${picture[lit]}" -gt 0 ]; then
      return 0
    fi
    sleep 0.05
  done
  fail "no new picture after choosing $name"
}

choose 1 1 menu_line_strip none
line_hash=${picture[hash]}
line_tube=$((${picture[red]} + ${picture[blue]}))
[ "${picture[blue]}" -gt 200 ] || fail "line strips: too few blue pixels (${picture[blue]})"

choose 1 0 menu_triangle_strip "$line_hash"
strip_hash=${picture[hash]}
strip_tube=$((${picture[red]} + ${picture[blue]}))
[ "${picture[red]}" -gt 5000 ] && [ "${picture[blue]}" -gt 5000 ] ||
  fail "triangle strips: red ${picture[red]}, blue ${picture[blue]}"
[ "$strip_tube" -gt $((3 * line_tube)) ] || fail "filled tube ($strip_tube) not fuller than lines ($line_tube)"

choose 2 0 menu_rotation_90 "$strip_hash"
twisted_tube=$((${picture[red]} + ${picture[blue]}))
# The twist turns the rings, not the tube's outline: about as much tube on screen as before.
[ $((twisted_tube * 10)) -gt $((strip_tube * 8)) ] && [ $((twisted_tube * 10)) -lt $((strip_tube * 12)) ] ||
  fail "twisted tube has $twisted_tube tube pixels against $strip_tube"

choose 1 2 menu_points "${picture[hash]}"
points_tube=$((${picture[red]} + ${picture[blue]}))
[ "$points_tube" -gt 300 ] && [ "$points_tube" -lt "$strip_tube" ] || fail "points: $points_tube tube pixels"

kill -0 "$helix_pid" 2>/dev/null || fail "helix ended"
echo "helix answered its Model and Rotation menus with the expected pictures"
