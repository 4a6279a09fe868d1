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
  helix | demo | script) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac

"$root/tools/setup.sh"
# shellcheck source=tools/wine_session.sh
. "$root/tools/wine_session.sh"
load_wine_environment "$arch"
architecture_cmake_settings
cmake --preset "$arch" "${architecture_settings[@]}" >/dev/null
cmake --build --preset "$arch"

# A program of this build, from the build's own list of where they lie.
built_file() { sed -n "s/^$1=//p" "$build/run_files.txt"; }

had_display=${DISPLAY:-}
trap 'stop_wineserver; stop_display' EXIT
ensure_display
ensure_prefix "$build/wineprefix-run"
start_wineserver
shots="$root/build/screenshots/$arch"

if [ "$program" = demo ]; then
  screenshots=()
  [ -n "$had_display" ] || screenshots=("$shots")
  "$root/tools/run_demo.sh" "$(built_file demo)" "$(built_file roster)" "$(built_file ringer)" \
    "$build/demo-run" "${screenshots[@]}"
  exit
fi

# The script client needs roster.dll registered and a directory file; the setting points at one in the
# build tree, made with a few entries the first time.
register_script_client() {
  local roster=$1 directory=$2
  [ -f "$directory" ] || printf '"Ada Lovelace","555-0101"\r\n"Alan Turing","555-0102"\r\n' >"$directory"
  wine regsvr32 /s "$(windows_path "$roster")" </dev/null
  wine reg add 'HKCU\Software\RosterLib\Database' /v File /d "$(windows_path "$directory")" /f </dev/null >/dev/null
}

case "$program" in
  helix)
    command=(wine "$(built_file helix)")
    title="Untitled - helix" ;;
  script)
    register_script_client "$(built_file roster)" "$build/run-phone.dat"
    command=(wine cscript //nologo "$(windows_path "$root/tools/get_entry.vbs")")
    title="Telephone Book" ;;
esac

if [ -n "$had_display" ]; then
  "${command[@]}"
  exit
fi

"${command[@]}" </dev/null >/dev/null 2>&1 &
window=$(wait_for_window "$title") || exit 1
mkdir -p "$shots"
shot="$shots/$program.png"
# The first picture: the middle of the window shows more than one colour.
pictured=yes
settled_screenshot "$shot" 1 50 "$window" || pictured=no
echo "screenshot: $shot"
if [ "$pictured" = no ]; then
  echo "$program showed no picture within 10 s" >&2
  exit 1
fi
