#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program under Wine: helix (the default) or demo.
# Without a display it runs on a private Xvfb, saves a screenshot of the first picture and exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

program=${1:-helix}
case "$program" in
  helix) exe="$root/build/viewer/helix.exe"; caption="helix" ;;
  demo)  exe="$root/build/dialer_demo/demo.exe"; caption="Form1" ;;
  *) echo "usage: $0 [helix|demo]" >&2; exit 2 ;;
esac

"$root/tools/setup.sh"
# shellcheck source=tools/wine_session.sh
. "$root/tools/wine_session.sh"
cmake --preset default >/dev/null
cmake --build --preset default

if [ ! -f "$exe" ]; then
  echo "$program is not part of this build yet; nothing to start." >&2
  exit 1
fi

had_display=${DISPLAY:-}
trap 'stop_wineserver; stop_display' EXIT
ensure_display
ensure_prefix "$root/build/wineprefix-run"

if [ -n "$had_display" ]; then
  wine "$exe"
  exit $?
fi

start_wineserver
wine "$exe" </dev/null >/dev/null 2>&1 &

# Bounded waits: first for the window, then for its first picture.
window=""
for _ in $(seq 1 300); do
  window=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "$program showed no window within 30 s" >&2
  exit 1
fi

shot_dir="$root/build/screenshots"
mkdir -p "$shot_dir"
shot="$shot_dir/$program.png"

# The screenshot is the window as X shows it on the screen, taken once its first picture is there: the
# middle of the window shows more than one colour.
for _ in $(seq 1 100); do
  xwd -silent -id "$window" | convert xwd:- "$shot"
  colours=$(convert "$shot" -gravity center -crop 50%x50%+0+0 +repage -format '%k' info:)
  [ "$colours" -gt 1 ] && break
  sleep 0.1
done
echo "screenshot: $shot"
if [ "$colours" -le 1 ]; then
  echo "$program showed no picture within 10 s" >&2
  exit 1
fi
