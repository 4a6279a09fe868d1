#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program under Wine: helix (the default), demo, or script
# (a small VBScript client of roster.dll, which is registered in the run's prefix first).
# Without a display it runs on a private Xvfb, saves a screenshot of the first picture and exits.
#
#   tools/run.sh [--arch x86|x64] [helix|demo|script]
#
# The x86 build runs where the machine executes 32-bit code, the x64 build where it cannot (or with
# ONLY_64BIT=1); --arch chooses either.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# shellcheck source=tools/architectures.sh
. "$root/tools/architectures.sh"
usage="usage: $0 [--arch x86|x64] [helix|demo|script]"
select_architectures preferred "$usage" "$@" || exit $?
shift "$architecture_arguments"
arch=${architectures[0]}
if [ "$arch" = x86 ]; then
  echo "run: the x86 build (this machine runs 32-bit code; --arch x64 runs the 64-bit one)"
elif [ "$RUNS_X86" = yes ]; then
  echo "run: the x64 build"
else
  echo "run: the x64 build, as $X86_NOT_RUN_REASON"
fi
build="$root/build/$arch"

program=${1:-helix}
case "$program" in
  helix) exe="$build/viewer/helix.exe"; caption="helix" ;;
  demo)  exe="$build/dialer_demo/demo.exe"; caption="Form1" ;;
  script) exe="$build/directory_server/roster/roster.dll"; caption="Telephone Book" ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
command=(wine "$exe")

"$root/tools/setup.sh"
# shellcheck source=tools/wine_session.sh
. "$root/tools/wine_session.sh"
load_wine_environment "$arch"
architecture_cmake_settings
cmake --preset "$arch" "${architecture_settings[@]}" >/dev/null
cmake --build --preset "$arch"

if [ ! -f "$exe" ]; then
  echo "$program is not part of this build yet; nothing to start." >&2
  exit 1
fi

had_display=${DISPLAY:-}
trap 'stop_wineserver; stop_display' EXIT
ensure_display
ensure_prefix "$build/wineprefix-run"

# The script client needs roster.dll registered and a directory file; the setting points at one in the
# build tree, made with a few entries the first time.
prepare_script_client() {
  [ "$program" = script ] || return 0
  local directory="$build/run-phone.dat"
  [ -f "$directory" ] || printf '"Ada Lovelace","555-0101"\r\n"Alan Turing","555-0102"\r\n' >"$directory"
  wine regsvr32 /s "$(windows_path "$exe")" </dev/null
  wine reg add 'HKCU\Software\RosterLib\Database' /v File /d "$(windows_path "$directory")" /f </dev/null >/dev/null
  command=(wine cscript //nologo "$(windows_path "$root/tools/get_entry.vbs")")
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

shot_dir="$root/build/screenshots/$arch"
mkdir -p "$shot_dir"
shot="$shot_dir/$program.png"

# The screenshot is the window as X shows it on the screen, taken once its first picture is there and
# whole: the middle of the window shows more than one colour, and the next capture shows the same.
previous=""
for _ in $(seq 1 100); do
  xwd -silent -id "$window" | convert xwd:- "$shot"
  colours=$(convert "$shot" -gravity center -crop 50%x50%+0+0 +repage -format '%k' info:)
  current=$(convert "$shot" rgb:- | sha256sum)
  [ "$colours" -gt 1 ] && [ "$current" = "$previous" ] && break
  previous=$current
  sleep 0.1
done
echo "screenshot: $shot"
if [ "$colours" -le 1 ]; then
  echo "$program showed no picture within 10 s" >&2
  exit 1
fi
