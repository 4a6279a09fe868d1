#!/usr/bin/env bash
# Runs a command in a Wine prefix of its own: a copy of the suite's prefix ($WINEPREFIX), with its own
# server and its own display. What the command installs or registers never reaches the suite's prefix,
# and the windows it opens never reach another test's desktop. The server and the display are stopped at
# the end whatever happened; the copy is removed when the command succeeded and kept for a look when not.
# The command is given LIMIT seconds, so that this script ends, and cleans up, before CTest's timeout.
#
#   in_own_prefix.sh OWN_PREFIX LIMIT COMMAND [ARGUMENT...]
set -euo pipefail
own=$1
limit=$2
shift 2
shared=${WINEPREFIX:?the suite\'s prefix}

# shellcheck source=../tools/wine_session.sh
. "$(dirname "$0")/../tools/wine_session.sh"
# Wine would mirror the Start-menu entries of what is installed into the host's own menus.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

# The suite's prefix is in use while other tests run: its server keeps the registry in memory and writes
# it to disk, whole and by renaming, now and then, and tests add and remove files of their own in it.
# tar exits with 1 when a file changed or vanished while it was read (a state of no concern here) and
# with 2 on a real failure. The other tests' temporary files stay behind.
copy_prefix() {
  rm -rf "$own"
  mkdir -p "$own"
  set +e
  tar -C "$shared" --exclude='./drive_c/users/*/Temp/*' --warning=no-file-changed --warning=no-file-removed \
    -cf - . | tar -C "$own" -xf -
  local statuses=("${PIPESTATUS[@]}")
  set -e
  if [ "${statuses[0]}" -gt 1 ] || [ "${statuses[1]}" -ne 0 ]; then
    echo "in_own_prefix: could not copy $shared" >&2
    return 1
  fi
  # Drive R: of the suite's prefix is a folder of that prefix's own.
  rm -f "$own/dosdevices/r:"
}

finish() {
  local status=$?
  stop_wineserver
  wineserver -w </dev/null >/dev/null 2>&1 || true
  stop_display
  if [ "$status" -eq 0 ]; then
    rm -rf "$own"
  else
    echo "in_own_prefix: the prefix is kept in $own" >&2
  fi
  exit "$status"
}

copy_prefix
export WINEPREFIX=$own
trap finish EXIT
unset DISPLAY
ensure_display
# The server lingers only briefly after its last process, should this script itself be killed.
wineserver -p30 </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1
timeout "$limit" "$@"
