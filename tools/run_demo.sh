# Sourced by the run script for `tools/run.sh demo`: registers roster.dll in the run's prefix, puts a
# small sample directory file in place when there is none, and starts demo.exe with the stand-in
# ringer.dll beside it. Without a display it saves a screenshot of the demo and one of the dialog that
# a click opens, then returns; the caller's exit trap ends everything.

demo_sample_directory() {
  printf '"%s","%s"\r\n' "Ada Lovelace" "555-0100" "Charles Babbage" "555-0101" "Zo$(printf '\351') Martin" "555-0102"
}

# The directory file that the setting names, as a host path; the default "\phone.dat" lies on C:,
# the drive the demo is started on. A path with a drive letter goes through the prefix's drive links.
demo_directory_path() {
  local setting drive
  setting=$(wine reg query 'HKCU\Software\RosterLib\Database' /v File 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *File *REG_SZ *//p')
  case "$setting" in
    "" ) echo "$WINEPREFIX/drive_c/phone.dat" ;;
    \\*) echo "$WINEPREFIX/drive_c$(printf '%s' "$setting" | tr '\\' '/')" ;;
    [A-Za-z]:\\*)
      drive=$(printf '%s' "${setting:0:1}" | tr 'A-Z' 'a-z')
      echo "$(readlink -f "$WINEPREFIX/dosdevices/$drive:")$(printf '%s' "${setting:2}" | tr '\\' '/')" ;;
  esac
}

# Waits, bounded, for a visible X window with this exact title and prints its id.
demo_wait_for_window() {
  local window=""
  for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.1
  done
  echo "no \"$1\" window within 30 s" >&2
  return 1
}

# Saves the screen's area over the given windows once it shows more than a blank frame and has stopped
# changing.
demo_screenshot() {
  local shot=$1; shift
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
    colours=$(convert "$shot" -format '%k' info:)
    current=$(convert "$shot" rgb:- | sha256sum)
    [ "$colours" -gt 3 ] && [ "$current" = "$previous" ] && break
    previous=$current
    sleep 0.1
  done
}

run_demo() {
  local roster="$build/directory_server/roster/roster.dll" ringer="$build/ringer/ringer.dll"
  if [ ! -f "$roster" ]; then
    echo "roster.dll is not part of this build yet; the demo needs it." >&2
    return 1
  fi
  local folder="$build/demo-run"
  mkdir -p "$folder"
  cp "$exe" "$ringer" "$folder/"

  start_wineserver
  if ! wine regsvr32 /s "$(windows_path "$roster")" </dev/null >/dev/null 2>&1; then
    echo "regsvr32 could not register roster.dll" >&2
    return 1
  fi
  local directory
  directory=$(demo_directory_path)
  if [ -n "$directory" ] && [ ! -e "$directory" ]; then
    mkdir -p "$(dirname "$directory")"
    demo_sample_directory >"$directory"
    echo "sample directory: $directory"
  fi

  cd "$WINEPREFIX/drive_c"
  if [ -n "$had_display" ]; then
    wine "$folder/demo.exe"
    return $?
  fi

  wine "$folder/demo.exe" </dev/null >/dev/null 2>&1 &
  local form dialog shot_dir="$root/build/screenshots/$arch"
  mkdir -p "$shot_dir"
  form=$(demo_wait_for_window Form1) || return 1
  demo_screenshot "$shot_dir/demo.png" "$form"
  echo "screenshot: $shot_dir/demo.png"
  # Place Call holds the focus; with no window manager the keyboard follows the pointer.
  xdotool mousemove --window "$form" 20 40
  xdotool key space
  dialog=$(demo_wait_for_window "Telephone Book") || return 1
  demo_screenshot "$shot_dir/demo-dialog.png" "$form" "$dialog"
  echo "screenshot: $shot_dir/demo-dialog.png"
}
