#!/bin/sh
# seal FOLDER: makes FOLDER hold one file, phone.dat, and take no new files (the immutable attribute;
# root ignores Unix permissions). Where the attribute cannot be set, the test that needs it skips.
# unseal FOLDER: lifts the attribute again, so that the build tree can be removed.
set -u
folder=$2
case $1 in
  seal)
    mkdir -p "$folder"
    chattr -i "$folder" 2>/dev/null
    : >"$folder/phone.dat"
    chattr +i "$folder" 2>/dev/null || echo "cannot make $folder immutable here"
    ;;
  unseal)
    if [ -d "$folder" ]; then chattr -i "$folder" 2>/dev/null; fi
    ;;
  *)
    echo "usage: $0 seal|unseal FOLDER" >&2
    exit 2
    ;;
esac
exit 0
