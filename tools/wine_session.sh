# Sourced by the run, test and benchmark scripts: the Wine environment of tools/wine.env (the build's
# private Wine tree), a display, a Wine prefix of a build tree's own and its server, and bounded waits
# for what a program shows on the display.
# Nothing here touches the user's own Wine prefix.

wine_session_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Exports the variables of tools/wine.env for the build of architecture $1 (x86 or x64).
load_wine_environment() {
  local arch=$1 line name value
  while read -r line; do
    case "$line" in ''|'#'*) continue ;; esac
    case "$line" in
      x86:* | x64:*) [ "${line%%:*}" = "$arch" ] || continue; line=${line#*:} ;;
    esac
    name=${line%%=*}
    value=${line#*=}
    value=${value//@TREE@/$wine_session_root/build/wine}
    if [ "$name" = PATH ]; then value="$value:$PATH"; fi
    export "$name=$value"
  done <"$wine_session_root/tools/wine.env"
}

# The Windows path of a host path, on drive Z: (the host's root), as Wine maps it.
windows_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s\n' "${path//\//\\}"
}

xvfb_pid=""

# Starts a private Xvfb when there is no display; sets DISPLAY either way.
ensure_display() {
  if [ -n "${DISPLAY:-}" ]; then return; fi
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  local tries=0
  while [ ! -s "$display_file" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "Xvfb did not start" >&2
      rm -f "$display_file"
      return 1
    fi
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$display_file")"
  rm -f "$display_file"
}

stop_display() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

# Makes the prefix once per private Wine tree (Mono and Gecko skipped) and sets what the tests rely on.
ensure_prefix() {
  export WINEPREFIX="$1"
  local tree_stamp
  tree_stamp=$(cat "$wine_session_root/build/wine/.stamp" 2>/dev/null || true)
  if [ "$(cat "$WINEPREFIX/.prepared" 2>/dev/null)" != "$tree_stamp" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wine wineboot -i </dev/null >/dev/null 2>&1
    # Without a window manager every hide or close of a managed window waits two seconds.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    wineserver -w
    echo "$tree_stamp" >"$WINEPREFIX/.prepared"
  fi
  # Drive R: is a folder of the prefix's own, for tests that need the root of a current drive.
  mkdir -p "$WINEPREFIX-drive-r"
  ln -sfn "$WINEPREFIX-drive-r" "$WINEPREFIX/dosdevices/r:"
}

# A persistent server with the prefix booted, started outside CTest so no test inherits its pipes.
start_wineserver() {
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot </dev/null >/dev/null 2>&1
}

stop_wineserver() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k </dev/null >/dev/null 2>&1 || true; fi
}

# Waits, bounded, for a visible window with exactly this title and prints its X window id.
#
#   wait_for_window TITLE [SECONDS]     (30 s by default)
wait_for_window() {
  local title=$1 seconds=${2:-30} pattern window
  pattern=$(printf '%s' "$title" | sed 's/[][\\.*^$+?(){}|]/\\&/g')
  for _ in $(seq 1 $((seconds * 10))); do
    window=$(xdotool search --onlyvisible --name "^$pattern\$" 2>/dev/null | head -n1 || true)
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    sleep 0.1
  done
  echo "no \"$title\" window within $seconds s" >&2
  return 1
}

# Saves the screen's area over the given windows, as X shows it, once the picture there is whole: the
# middle PERCENT of the area (100: all of it) shows more than COLOURS colours, and the next capture shows
# the same. Waits at most 10 s; fails when the area never showed those colours.
#
#   settled_screenshot SHOT COLOURS PERCENT WINDOW...
settled_screenshot() {
  local shot=$1 least=$2 percent=$3
  shift 3
  local left=100000 top=100000 right=0 bottom=0 window X Y WIDTH HEIGHT WINDOW SCREEN
  for window in "$@"; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$X" -lt "$left" ] && left=$X
    [ "$Y" -lt "$top" ] && top=$Y
    [ $((X + WIDTH)) -gt "$right" ] && right=$((X + WIDTH))
    [ $((Y + HEIGHT)) -gt "$bottom" ] && bottom=$((Y + HEIGHT))
  done
  local colours=0 current previous=""
  for _ in $(seq 1 100); do
    xwd -root -silent | convert xwd:- -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$shot"
    colours=$(convert "$shot" -gravity center -crop "$percent%x$percent%+0+0" +repage -format '%k' info:)
    current=$(convert "$shot" rgb:- | sha256sum)
    [ "$colours" -gt "$least" ] && [ "$current" = "$previous" ] && return 0
    previous=$current
    sleep 0.1
  done
  [ "$colours" -gt "$least" ]
}
