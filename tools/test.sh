#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs the whole suite under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/tools/setup.sh"
# shellcheck source=tools/wine_session.sh
. "$root/tools/wine_session.sh"

cmake --preset default >/dev/null
cmake --build --preset default

trap 'stop_wineserver; stop_display' EXIT
ensure_display
ensure_prefix "$root/build/wineprefix"
start_wineserver

# Without arguments each test program runs once with all its cases; the cases' own entries (label
# "case") are there to be picked by name, as in tools/test.sh -R 'DialogBehaviour.Accept'.
if [ "$#" -eq 0 ]; then set -- -LE '^case$'; fi
ctest --preset default "$@"
