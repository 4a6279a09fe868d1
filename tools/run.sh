#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program under Wine: helix (the default), demo, or script
# (a small VBScript client of roster.dll, which is registered in the run's prefix first).
# Without a display it runs on a private Xvfb, saves a screenshot of the first picture and exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

program=${1:-helix}
case "$program" in
  helix) exe="$root/build/viewer/helix.exe"; caption="helix" ;;
  demo)  exe="$root/build/dialer_demo/demo.exe"; caption="Form1" ;;
  script) exe="$root/build/directory_server/roster.dll"; caption="Telephone Book" ;;
  *) echo "usage: $0 [helix|demo|script]" >&2; exit 2 ;;
esac
command=(wine "$exe")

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

# The script client needs roster.dll registered and a directory file; the setting points at one in the
# build tree, made with a few entries the first time.
prepare_script_client() {
  [ "$program" = script ] || return 0
  local directory="$root/build/run-phone.dat"
  [ -f "$directory" ] || printf '"Ada Lovelace","555-0101"\r\n"Alan Turing","555-0102"\r\n' >"$directory"
  wine regsvr32 /s "$(winepath -w "$exe")" </dev/null
  wine reg add 'HKCU\Software\RosterLib\Database' /v File /d "$(winepath -w "$directory")" /f </dev/null >/dev/null
  command=(wine cscript //nologo "$(winepath -w "$root/tools/get_entry.vbs")")
}

if [ "$program" = demo ]; then
  # shellcheck source=tools/run_demo.sh
  . "$root/tools/run_demo.sh"
  run_demo
  exit $?
fi

if [ -n "$had_display" ]; then
  prepare_script_client
  "${command[@]}"
  exit $?
fi

start_wineserver
prepare_script_client
"${command[@]}" </dev/null >/dev/null 2>&1 &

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

# Wine draws an OpenGL child window off screen; gl_shot reads its picture through the Composite
# extension, and it is laid over the window's frame at the client area's place.
window_picture() {
  xwd -silent -id "$window" | convert xwd:- "$shot_dir/$program-frame.png"
}
if [ "$program" = helix ]; then
  gl_shot="$root/build/gl_shot"
  gl_shot_source="$root/viewer/tests/gl_shot.cpp"
  if [ ! -x "$gl_shot" ] || [ "$gl_shot_source" -nt "$gl_shot" ]; then
    g++ -std=c++20 -O2 "$gl_shot_source" -o "$gl_shot" -lX11 -lXcomposite
  fi
  # On a bare Xvfb, Wine drops the first paint, made before its off-screen surface exists; choosing
  # "Model", "TRIANGLE_STRIP" (the setting already in force) paints the same picture again.
  xdotool mousemove --window "$window" 300 200
  xdotool key --delay 30 alt Right Down Return
  for _ in $(seq 1 100); do
    report=$("$gl_shot" "$shot_dir/$program-gl.ppm" 2>/dev/null || true)
    case "$report" in *" lit=0 "*|"") sleep 0.1 ;; *) break ;; esac
  done
  window_picture
  read -r frame_width frame_height < <(convert "$shot_dir/$program-frame.png" -format '%w %h\n' info:)
  read -r gl_width gl_height < <(convert "$shot_dir/$program-gl.ppm" -format '%w %h\n' info:)
  border=$(( (frame_width - gl_width) / 2 ))
  convert "$shot_dir/$program-frame.png" "$shot_dir/$program-gl.ppm" \
    -geometry "+$border+$(( frame_height - gl_height - border ))" -composite "$shot"
  rm -f "$shot_dir/$program-frame.png" "$shot_dir/$program-gl.ppm"
else
  for _ in $(seq 1 100); do
    window_picture
    colours=$(convert "$shot_dir/$program-frame.png" -gravity center -crop 50%x50%+0+0 +repage -format '%k' info:)
    [ "$colours" -gt 1 ] && break
    sleep 0.1
  done
  mv "$shot_dir/$program-frame.png" "$shot"
fi
echo "screenshot: $shot"
