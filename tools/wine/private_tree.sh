#!/usr/bin/env bash
# Lays out the build's private Wine tree: Debian's Wine, run from TREE through its own loaders, with the
# X11 driver rebuilt from Debian's source with the patches in patches/ (see build_x11drv.sh). The tree
# has a 64-bit half (wine64, for the x64 build, in a 64-bit prefix) and, on a machine that executes
# 32-bit code, a 32-bit half (wine, for the x86 build in a 32-bit prefix, and for 32-bit programs in a
# 64-bit one). Nothing of the system's Wine is changed. Each rebuilt driver is cached per architecture,
# installed Wine version and patch set, outside the build folder, so that a fresh clone on the same
# machine does not rebuild it.
#
#   private_tree.sh TREE
#
# STOCK_WINE_X11=1 lays the tree out with the installed drivers instead (no rebuild, no build packages).
# WINE_X11_CACHE names the cache folder (default: telephony-and-helix/wine-x11 in $XDG_CACHE_HOME, or in
# ~/.cache, or in /var/cache when there is no home). ONLY_64BIT=1 leaves the 32-bit half out anywhere.
set -euo pipefail
tree=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../architectures.sh
. "$here/../architectures.sh"
probe_architectures

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

version=$(dpkg-query -W -f='${Version}' libwine:amd64)
recipe=$(cat "$here/build_x11drv.sh" "$here"/patches/*.patch | sha256sum | cut -c1-16)
cache_base=${XDG_CACHE_HOME:-${HOME:+$HOME/.cache}}
cache_root=${WINE_X11_CACHE:-${cache_base:-/var/cache}/telephony-and-helix/wine-x11}

# Debian's architecture name to the folders of its Wine libraries.
multiarch() { case "$1" in i386) echo i386-linux-gnu ;; amd64) echo x86_64-linux-gnu ;; esac; }
wine_arch() { case "$1" in i386) echo i386 ;; amd64) echo x86_64 ;; esac; }
unix_dir() { echo "/usr/lib/$(multiarch "$1")/wine/$(wine_arch "$1")-unix"; }
windows_dir() { echo "/usr/lib/$(multiarch "$1")/wine/$(wine_arch "$1")-windows"; }

# What the rebuild for ARCH needs beyond the project's own packages: a C compiler for it, Debian's
# generators of the configure script and of the OpenGL and Vulkan interfaces, and the X11 libraries the
# driver uses, for development.
build_packages() {
  local arch=$1
  echo dpkg-dev make patch gcc autoconf autotools-dev flex bison libxml-libxml-perl khronos-api
  if [ "$arch" = i386 ]; then
    echo libc6-dev-i386 "lib32gcc-$(gcc -dumpversion | cut -d. -f1)-dev" linux-libc-dev:i386
  else
    echo libc6-dev linux-libc-dev
  fi
  local p
  for p in libvulkan-dev libx11-dev libxext-dev libxrender-dev libxcomposite-dev libxcursor-dev libxi-dev \
           libxfixes-dev libxinerama-dev libxrandr-dev libxxf86vm-dev libgl-dev; do
    echo "$p:$arch"
  done
}

install_build_packages() {
  local p todo=()
  for p in $(build_packages "$1"); do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || todo+=("$p")
  done
  [ ${#todo[@]} -eq 0 ] && return
  echo "x11drv: installing the build packages: ${todo[*]}"
  "${sudo[@]}" apt-get update -q </dev/null
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${todo[@]}" </dev/null
}

# The rebuilt driver of ARCH for this Wine and patch set, built once per machine; prints its path.
patched_driver() {
  local arch=$1
  local entry="$cache_root/$version-$arch-$recipe"
  if [ ! -f "$entry/winex11.so" ]; then
    mkdir -p "$cache_root"
    # One build at a time on the machine; a waiting run then finds the driver built.
    exec 9>"$cache_root/.lock"
    flock 9
    if [ ! -f "$entry/winex11.so" ]; then
      command -v gcc >/dev/null || { echo "x11drv: gcc is missing" >&2; return 1; }
      install_build_packages "$arch" >&2
      local work
      work=$(mktemp -d "$cache_root/build.XXXXXX")
      echo "x11drv: rebuilding Wine $version's $arch X11 driver in $work" >&2
      if ! "$here/build_x11drv.sh" "$arch" "$version" "$work" "$work/driver.so" >&2; then
        echo "x11drv: the rebuild failed; its logs are in $work" >&2
        return 1
      fi
      mkdir -p "$entry.new"
      mv "$work/driver.so" "$entry.new/winex11.so"
      rm -rf "$entry" "$work"
      mv "$entry.new" "$entry"
    fi
    flock -u 9
  fi
  echo "$entry/winex11.so"
}

driver() {
  if [ "${STOCK_WINE_X11:-0}" = 1 ]; then echo "$(unix_dir "$1")/winex11.so"; else patched_driver "$1"; fi
}

# One architecture's libraries in the new tree NEW: the layout mirrors /usr, so that the loader finds
# ntdll.so, and ntdll.so the libraries, the Windows DLLs, the data and the server, from where their
# files really are. ntdll.so is therefore a copy and the driver is the rebuilt one; all else links to
# the system's files.
lay_out_half() {
  local new=$1 arch=$2 driver=$3
  local unix target
  unix=$(unix_dir "$arch")
  target="$new/lib/$(multiarch "$arch")/wine/$(wine_arch "$arch")"
  mkdir -p "$target-unix"
  for library in "$unix"/*; do
    ln -s "$library" "$target-unix/"
  done
  rm "$target-unix/ntdll.so" "$target-unix/winex11.so"
  cp "$unix/ntdll.so" "$target-unix/ntdll.so"
  cp "$driver" "$target-unix/winex11.so"
  ln -s "$(windows_dir "$arch")" "$target-windows"
}

driver64=$(driver amd64)
drivers="$(sha256sum "$driver64" | cut -c1-16)"
if [ "$RUNS_X86" = yes ]; then
  driver32=$(driver i386)
  drivers="$drivers $(sha256sum "$driver32" | cut -c1-16)"
fi

# A change of this layout lays the tree out again, as a change of a driver does.
stamp="$version $(sha256sum "$0" | cut -c1-16) $drivers"
if [ "$(cat "$tree/.stamp" 2>/dev/null)" = "$stamp" ]; then exit 0; fi

mkdir -p "$(dirname "$tree")"
new=$(mktemp -d "$(dirname "$tree")/.wine-tree.XXXXXX")
chmod 755 "$new"
mkdir -p "$new/lib/wine" "$new/share" "$new/bin-x64"
# The 64-bit server serves 32-bit and 64-bit programs alike.
ln -s /usr/lib/wine/wineserver64 "$new/lib/wine/wineserver"
ln -s /usr/share/wine "$new/share/wine"
cp /usr/lib/wine/wine64 "$new/lib/wine/wine64"
lay_out_half "$new" amd64 "$driver64"
# Each build's programs start as "wine" from its own folder on PATH. The 64-bit loader takes the name it
# is started under for the loader beside it that it starts again: as "wine" it would start the 32-bit
# one, which a machine that runs only 64-bit code cannot run.
printf '#!/bin/sh\nexec "${0%%/*}/../lib/wine/wine64" "$@"\n' >"$new/bin-x64/wine"
chmod 755 "$new/bin-x64/wine"
ln -s ../lib/wine/wineserver "$new/bin-x64/wineserver"
if [ "$RUNS_X86" = yes ]; then
  # wine64 starts a 32-bit program through the loader beside it without its "64".
  cp /usr/lib/wine/wine "$new/lib/wine/wine"
  lay_out_half "$new" i386 "$driver32"
  mkdir -p "$new/bin-x86"
  ln -s ../lib/wine/wine "$new/bin-x86/wine"
  ln -s ../lib/wine/wineserver "$new/bin-x86/wineserver"
fi
echo "$stamp" >"$new/.stamp"
# Programs still running from the old tree keep its files: they are unlinked, not overwritten.
rm -rf "$tree"
mv "$new" "$tree"
echo "setup: private Wine tree in $tree ($(if [ "${STOCK_WINE_X11:-0}" = 1 ]; then echo stock; else echo rebuilt; fi) X11 drivers)"
