# Sourced by the viewer's screen tests: starts helix and reads its view as X shows it, in captures of the
# whole screen. Takes the arguments every one of them takes:
#   HELIX_EXE HELIX_WINDOW_EXE SCREEN_PICTURE OUTPUT_FOLDER
# (helix.exe, helix_window.exe, the build's screen_picture, the test's output folder).
helix=$1
helix_window=$2
picture_tool=$3
out=$4
mkdir -p "$out"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Starts $helix in the background as $helix_pid; it is stopped when the script exits, however it ends.
start_helix() {
  wine "$helix" </dev/null >/dev/null 2>&1 &
  helix_pid=$!
  trap 'kill "$helix_pid" 2>/dev/null || true; wait "$helix_pid" 2>/dev/null || true' EXIT
}

# Runs helix_window.exe; its output loses the carriage returns of the Windows side.
window() {
  local output status=0
  output=$(wine "$helix_window" "$@" </dev/null 2>/dev/null) || status=$?
  printf '%s' "${output//$'\r'/}"
  return "$status"
}

# Waits, bounded, for helix's view to be laid out in its frame and sets `view` to its place on the
# screen: "X Y WIDTH HEIGHT".
find_view() {
  local width height
  for _ in $(seq 1 200); do
    if view=$(window view); then
      read -r _ _ width height <<<"$view"
      [ "$width" -gt 0 ] && [ "$height" -gt 0 ] && return 0
    fi
    sleep 0.05
  done
  fail "helix showed no view within 10 s"
}

# Captures the whole screen and counts the colours of the view in it: picture[lit], [red], [blue],
# [green], [hash], [tube] (see screen_picture.cpp). The capture stays in $out/NAME.ppm until the next.
declare -A picture
last_capture=""
capture() {
  local line field
  [ -n "$last_capture" ] && rm -f "$last_capture"
  last_capture="$out/$1.ppm"
  xwd -root -silent | convert xwd:- "ppm:$last_capture"
  # shellcheck disable=SC2086
  line=$("$picture_tool" "$last_capture" $view) || return 1
  for field in $line; do picture[${field%%=*}]=${field#*=}; done
}

# Keeps the last capture as $out/NAME.png.
keep_capture() { convert "$last_capture" "$out/$1.png"; }

# Captures, bounded, until the command after WHAT holds; fails with WHAT and the last capture otherwise.
wait_for_picture() {
  local name=$1 what=$2
  shift 2
  for _ in $(seq 1 60); do
    if capture "$name" && "$@"; then return 0; fi
    sleep 0.1
  done
  keep_capture "$name"
  fail "$what (last capture: $out/$name.png, ${picture[lit]:-0} lit pixels, hash ${picture[hash]:-none})"
}

tube_pixels() { echo $((${picture[red]} + ${picture[blue]})); }
shows_tube() { [ "${picture[red]}" -gt 5000 ] && [ "${picture[blue]}" -gt 5000 ]; }
shows_lines() { [ "${picture[red]}" -gt 200 ] && [ "${picture[blue]}" -gt 200 ] && ! shows_tube; }
differs_from() { [ "${picture[hash]}" != "$1" ] && [ "${picture[lit]}" -gt 0 ]; }
equals() { [ "${picture[hash]}" = "$1" ]; }
