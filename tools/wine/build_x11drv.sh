#!/usr/bin/env bash
# Rebuilds Wine's X11 driver library (winex11.so) for one architecture (Debian's name: i386 or amd64)
# from Debian's own wine source package, of the installed version, with the patches in patches/, and
# writes it to OUT_FILE. The build dependencies must be installed (private_tree.sh does that). Nothing
# outside WORK_DIR and OUT_FILE is written: the source comes through an apt configuration of WORK_DIR's own.
#
#   build_x11drv.sh ARCH VERSION WORK_DIR OUT_FILE
set -euo pipefail
arch=$1
version=$2
work=$3
out=$4
here=$(cd "$(dirname "$0")" && pwd)
case "$arch" in
  i386) unix_dir=/usr/lib/i386-linux-gnu/wine/i386-unix; bits=32; win64=() ;;
  amd64) unix_dir=/usr/lib/x86_64-linux-gnu/wine/x86_64-unix; bits=64; win64=(--enable-win64) ;;
  *) echo "x11drv: unknown architecture $arch" >&2; exit 2 ;;
esac

step() { echo "x11drv: $*"; }

# The archive that the installed libwine came from, as "URI SUITE COMPONENT", read from apt's
# own record of it, so the source is the one Debian built that very package from.
installed_origin() {
  apt-cache policy "libwine:$arch" | awk -v v="$version" '
    $1 == "***" { in_version = ($2 == v); next }
    /^ +[0-9]/ && NF >= 2 && $1 !~ /^[0-9]+$/ { in_version = ($1 == v); next }
    in_version && $2 ~ /^[a-z]+:\/\// { split($3, sc, "/"); print $2, sc[1], sc[2]; exit }'
}

fetch_source() {
  local apt_dir="$work/apt" origin
  origin=$(installed_origin)
  if [ -z "$origin" ]; then
    echo "x11drv: no archive offers libwine:$arch $version; cannot fetch its source" >&2
    return 1
  fi
  read -r uri suite component <<<"$origin"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/cache/archives/partial" "$work/source"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite $component" \
    >"$apt_dir/sources.list"
  local apt=(apt-get -q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
  step "fetching the source of wine $version from $uri $suite/$component"
  "${apt[@]}" update </dev/null >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; return 1; }
  (cd "$work/source" && "${apt[@]}" source --download-only "wine=$version" </dev/null >>"$work/apt.log" 2>&1) ||
    { cat "$work/apt.log" >&2; return 1; }
  (cd "$work/source" && dpkg-source -x ./*.dsc wine >"$work/dpkg-source.log" 2>&1) ||
    { cat "$work/dpkg-source.log" >&2; return 1; }
}

# The files that Debian's package build generates before configuring (debian/rules), as far as the
# driver needs them: the server protocol, the OpenGL and Vulkan driver interfaces, the configure script.
generate() {
  step "generating the protocol, OpenGL and Vulkan headers and the configure script"
  ./debian/scripts/generate server/trace.generated make_requests
  ./debian/scripts/generate server/request.generated make_requests
  ./tools/make_requests >/dev/null
  (cd dlls/opengl32 && ./make_opengl)
  (cd dlls/winevulkan && ./make_vulkan -x /usr/share/vulkan/registry/vk.xml)
  ln -sf /usr/share/misc/config.sub /usr/share/misc/config.guess tools/
  autoconf
  autoheader
}

apply_patches() {
  local patch
  for patch in "$here"/patches/*.patch; do
    step "applying $(basename "$patch")"
    patch -p1 --forward --quiet <"$patch"
  done
}

# Build rules are made for the driver's own folder only: the rest of the tree needs the Unicode tables
# that Debian also generates, which take ten minutes and which the driver does not use. The driver is
# linked against the installed ntdll.so and win32u.so, which it runs with.
build() {
  local subdirs="include tools tools/widl dlls/winex11.drv" link_dir="$work/link"
  mkdir -p "$work/build" "$link_dir"
  ln -sf "$unix_dir/ntdll.so" "$link_dir/libntdll.so"
  ln -sf "$unix_dir/win32u.so" "$link_dir/libwin32u.so"
  cd "$work/build"
  step "configuring a $bits-bit build with the X11 libraries as Debian's"
  "$work/source/wine/configure" "${win64[@]}" --no-create --disable-tests --without-mingw \
    --without-alsa --without-capi --without-cups --without-dbus --without-fontconfig --without-freetype \
    --without-gettext --without-gphoto --without-gnutls --without-gssapi --without-gstreamer --without-inotify \
    --without-krb5 --without-netapi --without-opencl --without-osmesa --without-oss --without-pcap \
    --without-pulse --without-sane --without-sdl --without-udev --without-unwind --without-usb --without-v4l2 \
    CFLAGS="-O2 -ffile-prefix-map=$work/source/wine/=" >"$work/configure.log" 2>&1 || { tail -n 30 "$work/configure.log" >&2; return 1; }
  # configure clears MAKEFLAGS; config.status passes it on to makedep, which takes SUBDIRS from it.
  MAKEFLAGS="SUBDIRS=${subdirs// /\\ }" ./config.status >>"$work/configure.log" 2>&1 ||
    { tail -n 30 "$work/configure.log" >&2; return 1; }
  step "compiling winex11.so"
  make -j"$(nproc)" SUBDIRS="$subdirs" LDFLAGS="-L$link_dir" dlls/winex11.drv/winex11.so \
    >"$work/make.log" 2>&1 || { tail -n 30 "$work/make.log" >&2; return 1; }
}

# The rebuilt library must be the installed one but for the patches: the same libraries linked, the same
# X extensions and GL functions looked up (a missing development package would silently drop one).
check_like_installed() {
  local built=$1 installed=$unix_dir/winex11.so
  features() {
    readelf -d "$1" | awk '/NEEDED/ { print $NF }'
    strings "$1" | grep -E '^(lib[A-Za-z0-9]+\.so\.[0-9]+|w?gl[A-Z][A-Za-z0-9]+|X[A-Z][A-Za-z0-9]+)$' | sort -u
  }
  if ! diff <(features "$installed") <(features "$built") >"$work/features.diff"; then
    echo "x11drv: the rebuilt driver differs from the installed one in what it links or looks up:" >&2
    cat "$work/features.diff" >&2
    return 1
  fi
}

mkdir -p "$work"
fetch_source
cd "$work/source/wine"
generate
apply_patches
build
strip --strip-unneeded -o "$work/winex11.so" "$work/build/dlls/winex11.drv/winex11.so"
check_like_installed "$work/winex11.so"
cp "$work/winex11.so" "$out"
