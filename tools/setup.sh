#!/usr/bin/env bash
# Installs, from Debian's archive, everything the build, the run and the tests need, and lays out the
# build's private Wine tree (tools/wine/private_tree.sh). Idempotent: packages already present are left
# alone. Works as root or through sudo. On a machine that cannot execute 32-bit code (or with
# ONLY_64BIT=1) what only runs 32-bit code is left out; both builds are still made.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/architectures.sh
. "$root/tools/architectures.sh"
probe_architectures

packages=(
  cmake ninja-build python3
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  # wine32 brings the 32-bit Windows libraries that widl reads for the x86 build, too.
  libwine-dev wine wine32:i386 wine64
  libgl1 libglx-mesa0 libgl1-mesa-dri
  g++
  xvfb xdotool x11-utils x11-apps imagemagick
  googletest
  nsis
  clang libclang-rt-14-dev
)
# What 32-bit Wine needs to show windows and OpenGL.
runs_32bit_packages=(
  libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
  libxcomposite1:i386 libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxinerama1:i386
  libxfixes3:i386 libxxf86vm1:i386
)
if [ "$RUNS_X86" = yes ]; then
  packages+=("${runs_32bit_packages[@]}")
else
  echo "setup: left out, as $X86_NOT_RUN_REASON: 32-bit Wine's display and OpenGL libraries and its X11 driver"
fi

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

missing() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi

todo=$(missing)
if [ -n "$todo" ]; then
  echo "setup: installing: $(echo $todo)"
  "${sudo[@]}" apt-get update -q </dev/null
  # shellcheck disable=SC2086
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $todo </dev/null
fi

mkdir -p "$root/build"
"$root/tools/wine/private_tree.sh" "$root/build/wine"
