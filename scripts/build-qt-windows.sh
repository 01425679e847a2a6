#!/usr/bin/env bash
# Cross-builds the part of Qt 6 the Windows programs need (Core, Gui, Widgets, the Windows
# platform plugin, the Windows style and Test) as DLLs, for 64-bit Windows with mingw-w64
# (posix threads), from Debian's own source package of qtbase, the version of the host tools
# (moc, rcc, uic). The programs ship Qt's DLLs beside them, so that a user can put a changed Qt
# in their place (Qt's LGPL); licenses/ in the result holds Qt's licence texts, the source
# package's copyright file and where that source is kept.
#
# The result goes to a cache folder outside the clone, keyed by version and options, and is not
# built again while that key holds:
#   ${LX40_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lx40}/qt-windows-<version>-<key>
# The script prints that folder (the CMAKE_PREFIX_PATH of the Windows build) as its last line.
# Needs a deb-src entry for bookworm (scripts/install-deps.sh adds it).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}

version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools) # e.g. 6.4.2+dfsg-10
upstream=${version%%[+-]*}

# What decides the result: change any of it and the key changes.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_GENERATE_SBOM=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_testlib=ON
  # Debian's source has no wintab.h.
  -DFEATURE_tabletevent=OFF
  # The Windows platform plugin of 6.4 needs OpenGL; it is loaded at run time (dynamic).
  -DINPUT_opengl=dynamic
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF -DFEATURE_freetype=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_sqlmodel=OFF
)
toolchain=$here/cmake/mingw-w64.cmake
# The result's layout beyond Qt's own install (licenses/): a new layout is a new key too.
layout=licenses-1
key=$( { printf '%s\n' "$version" "${options[@]}" "$layout"; grep -v '^#' "$toolchain"; } |
  sha256sum | cut -c1-12)
cache=${LX40_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lx40}
prefix=$cache/qt-windows-$upstream-$key

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/qt-windows.lock"
flock 9
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

start=$SECONDS
# Qt builds as it always has, without the project's compiler cache (the Makefile's launcher).
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
work=$cache/qt-windows-work-$upstream
if [ ! -f "$work/source/.unpacked" ]; then
  rm -rf "$work/source"
  mkdir -p "$work/source"
  echo "build-qt-windows: fetching Debian's source of qt6-base $version" >&2
  (cd "$work/source" && apt-get source -qq "qt6-base=$version" >&2)
  touch "$work/source/.unpacked"
fi
src=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$src" ] || { echo "build-qt-windows: no qt6-base source in $work/source" >&2; exit 1; }

echo "build-qt-windows: configuring Qt $upstream for Windows into $prefix" >&2
rm -rf "$work/build" "$prefix"
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR= \
  "${options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; exit 1; }

echo "build-qt-windows: building (about 16 minutes on 2 idle cores)" >&2
cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 ||
  { grep -E 'error|FAILED' "$work/build.log" | head -n 20 >&2; tail -n 20 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -n 20 "$work/install.log" >&2; exit 1; }
mkdir -p "$prefix/licenses"
cp "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/GPL-3.0-only.txt" "$prefix/licenses/"
cp "$src/debian/copyright" "$prefix/licenses/qt6-base-copyright.txt"
cat >"$prefix/licenses/qt6-base-source.txt" <<EOF
Qt $upstream (qtbase) is used under the GNU Lesser General Public License version 3
(LGPL-3.0-only.txt, which adds to GPL-3.0-only.txt), unchanged, built from Debian's source
package qt6-base $version:
  https://snapshot.debian.org/package/qt6-base/$version/
  (on Debian: apt-get source qt6-base=$version)
EOF
rm -rf "$work/build"
echo "$((SECONDS - start))" >"$prefix/.build-seconds"
touch "$prefix/.complete"
echo "build-qt-windows: Qt for Windows built in $((SECONDS - start)) s" >&2
echo "$prefix"
