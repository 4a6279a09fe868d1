#!/usr/bin/env bash
# Lays out the build's private Wine tree: Debian's 32-bit Wine, run from TREE through its own loader,
# with the X11 driver rebuilt from Debian's source with the patches in patches/ (see build_x11drv.sh).
# Nothing of the system's Wine is changed. The rebuilt driver is cached per installed Wine version and
# patch set, outside the build folder, so that a fresh clone on the same machine does not rebuild it.
#
#   private_tree.sh TREE
#
# STOCK_WINE_X11=1 lays the tree out with the installed driver instead (no rebuild, no build packages).
# WINE_X11_CACHE names the cache folder (default: telephony-and-helix/wine-x11 in $XDG_CACHE_HOME, or in
# ~/.cache, or in /var/cache when there is no home).
set -euo pipefail
tree=$1
here=$(cd "$(dirname "$0")" && pwd)
unix_dir=/usr/lib/i386-linux-gnu/wine/i386-unix
windows_dir=/usr/lib/i386-linux-gnu/wine/i386-windows

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

version=$(dpkg-query -W -f='${Version}' libwine:i386)
recipe=$(cat "$here/build_x11drv.sh" "$here"/patches/*.patch | sha256sum | cut -c1-16)
cache_base=${XDG_CACHE_HOME:-${HOME:+$HOME/.cache}}
cache_root=${WINE_X11_CACHE:-${cache_base:-/var/cache}/telephony-and-helix/wine-x11}

# What the rebuild needs beyond the project's own packages: a 32-bit C compiler, Debian's generators
# of the configure script and of the OpenGL and Vulkan interfaces, and the 32-bit X11 libraries the
# driver uses, for development.
build_packages() {
  echo dpkg-dev make patch gcc libc6-dev-i386 "lib32gcc-$(gcc -dumpversion | cut -d. -f1)-dev" linux-libc-dev:i386
  echo autoconf autotools-dev flex bison libxml-libxml-perl khronos-api libvulkan-dev:i386
  echo libx11-dev:i386 libxext-dev:i386 libxrender-dev:i386 libxcomposite-dev:i386 libxcursor-dev:i386
  echo libxi-dev:i386 libxfixes-dev:i386 libxinerama-dev:i386 libxrandr-dev:i386 libxxf86vm-dev:i386 libgl-dev:i386
}

install_build_packages() {
  local p todo=()
  for p in $(build_packages); do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || todo+=("$p")
  done
  [ ${#todo[@]} -eq 0 ] && return
  echo "x11drv: installing the build packages: ${todo[*]}"
  "${sudo[@]}" apt-get update -q </dev/null
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${todo[@]}" </dev/null
}

# The rebuilt driver for this Wine and patch set, built once per machine; prints its path.
patched_driver() {
  local entry="$cache_root/$version-$recipe"
  if [ ! -f "$entry/winex11.so" ]; then
    mkdir -p "$cache_root"
    # One build at a time on the machine; a waiting run then finds the driver built.
    exec 9>"$cache_root/.lock"
    flock 9
    if [ ! -f "$entry/winex11.so" ]; then
      command -v gcc >/dev/null || { echo "x11drv: gcc is missing" >&2; return 1; }
      install_build_packages >&2
      local work
      work=$(mktemp -d "$cache_root/build.XXXXXX")
      echo "x11drv: rebuilding Wine $version's X11 driver in $work" >&2
      if ! "$here/build_x11drv.sh" "$version" "$work" "$work/driver.so" >&2; then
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

if [ "${STOCK_WINE_X11:-0}" = 1 ]; then driver=$unix_dir/winex11.so; else driver=$(patched_driver); fi

# The layout mirrors /usr: the loader finds ntdll.so, and ntdll.so the libraries, the Windows DLLs,
# the data and the server, from where their files really are. So the loader and ntdll.so are copies
# and the driver is the rebuilt one; all else links to the system's files.
stamp="$version $(sha256sum "$driver" | cut -c1-16)"
if [ "$(cat "$tree/.stamp" 2>/dev/null)" = "$stamp" ]; then exit 0; fi

new=$(mktemp -d "$(dirname "$tree")/.wine-tree.XXXXXX")
chmod 755 "$new"
mkdir -p "$new/bin" "$new/lib/wine" "$new/lib/i386-linux-gnu/wine/i386-unix" "$new/share"
cp /usr/lib/wine/wine "$new/lib/wine/wine"
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=/usr/lib/wine/wineserver32
ln -s "$server" "$new/lib/wine/wineserver"
for library in "$unix_dir"/*; do
  ln -s "$library" "$new/lib/i386-linux-gnu/wine/i386-unix/"
done
rm "$new/lib/i386-linux-gnu/wine/i386-unix/ntdll.so" "$new/lib/i386-linux-gnu/wine/i386-unix/winex11.so"
cp "$unix_dir/ntdll.so" "$new/lib/i386-linux-gnu/wine/i386-unix/ntdll.so"
cp "$driver" "$new/lib/i386-linux-gnu/wine/i386-unix/winex11.so"
ln -s "$windows_dir" "$new/lib/i386-linux-gnu/wine/i386-windows"
ln -s /usr/share/wine "$new/share/wine"
ln -s ../lib/wine/wine "$new/bin/wine"
ln -s ../lib/wine/wineserver "$new/bin/wineserver"
echo "$stamp" >"$new/.stamp"
# Programs still running from the old tree keep its files: they are unlinked, not overwritten.
rm -rf "$tree"
mv "$new" "$tree"
echo "setup: private Wine tree in $tree ($(if [ "$driver" = "$unix_dir/winex11.so" ]; then echo stock; else echo rebuilt; fi) X11 driver)"
