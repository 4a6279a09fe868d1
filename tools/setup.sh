#!/usr/bin/env bash
# Installs, from Debian's archive, everything the build, the run and the tests need, and lays out the
# build's private Wine tree (tools/wine/private_tree.sh). Idempotent: packages already present are left
# alone. Works as root or through sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build python3
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-tools binutils-mingw-w64-i686
  libwine-dev wine wine32:i386 wine64
  libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
  libxcomposite1:i386 libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxinerama1:i386
  libxfixes3:i386 libxxf86vm1:i386
  g++
  xvfb xdotool x11-utils x11-apps imagemagick
  googletest
  clang libclang-rt-14-dev
)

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
