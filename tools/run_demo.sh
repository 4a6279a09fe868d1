#!/usr/bin/env bash
# Starts demo.exe for the run script (tools/run.sh demo), in the Wine prefix, on the display and with the
# server that the caller set up: registers roster.dll in the prefix, puts a small sample directory file
# where the setting points when there is none, and starts the demo from RUN_FOLDER with the stand-in
# ringer.dll beside it. With SCREENSHOT_FOLDER it saves there a screenshot of the demo and one of the
# dialog that a click opens, and returns with the demo still running, for the caller to end; without,
# it returns when the demo ends.
#
#   run_demo.sh DEMO_EXE ROSTER_DLL RINGER_DLL RUN_FOLDER [SCREENSHOT_FOLDER]
set -euo pipefail
# shellcheck source=tools/wine_session.sh
. "$(dirname "$0")/wine_session.sh"

sample_directory() {
  printf '"%s","%s"\r\n' "Ada Lovelace" "555-0100" "Charles Babbage" "555-0101" "Zo$(printf '\351') Martin" "555-0102"
}

# The directory file that the setting names, as a host path; the default "\phone.dat" lies on C:,
# the drive the demo is started on. A path with a drive letter goes through the prefix's drive links.
setting_directory_path() {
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

demo=$1 roster=$2 ringer=$3 folder=$4 shots=${5:-}

if ! wine regsvr32 /s "$(windows_path "$roster")" </dev/null >/dev/null 2>&1; then
  echo "regsvr32 could not register roster.dll" >&2
  exit 1
fi
directory=$(setting_directory_path)
if [ -n "$directory" ] && [ ! -e "$directory" ]; then
  mkdir -p "$(dirname "$directory")"
  sample_directory >"$directory"
  echo "sample directory: $directory"
fi

mkdir -p "$folder"
cp "$demo" "$ringer" "$folder/"
cd "$WINEPREFIX/drive_c"
if [ -z "$shots" ]; then
  wine "$folder/demo.exe"
  exit
fi

wine "$folder/demo.exe" </dev/null >/dev/null 2>&1 &
mkdir -p "$shots"
form=$(wait_for_window Form1)
# The form is drawn once it shows more than three colours.
settled_screenshot "$shots/demo.png" 3 100 "$form" || { echo "the demo showed no picture within 10 s" >&2; exit 1; }
echo "screenshot: $shots/demo.png"
# Place Call holds the focus; with no window manager the keyboard follows the pointer.
xdotool mousemove --window "$form" 20 40
xdotool key space
dialog=$(wait_for_window "Telephone Book")
settled_screenshot "$shots/demo-dialog.png" 3 100 "$form" "$dialog" ||
  { echo "the dialog showed no picture within 10 s" >&2; exit 1; }
echo "screenshot: $shots/demo-dialog.png"
