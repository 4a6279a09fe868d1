#!/usr/bin/env bash
# Unpacks a .zip into a fresh folder NAME at the root of drive C: of the prefix in $WINEPREFIX, then runs
# COMMAND with the folder's Windows path (and a trailing backslash) in UNPACKED_FOLDER. The folder goes
# with the prefix.
#
#   unpacked.sh CMAKE ZIP NAME COMMAND [ARGUMENT...]
set -euo pipefail
cmake=$1
zip=$2
name=$3
shift 3
folder="${WINEPREFIX:?the prefix to unpack into}/drive_c/$name"
rm -rf "$folder"
mkdir -p "$folder"
(cd "$folder" && "$cmake" -E tar xf "$zip")
export UNPACKED_FOLDER="C:\\$name\\"
"$@"
