#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test and run.
# Idempotent and quiet: it asks apt only when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake make ninja-build pkg-config git ccache
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcli11-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
  fonts-dejavu-core
  xvfb xauth xdotool imagemagick socat
  desktop-file-utils shared-mime-info
  dpkg-dev fakeroot file lintian appstream gzip man-db
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine nsis zip unzip xz-utils
)

# Qt for Windows is cross-built from Debian's source package of qtbase (scripts/build-qt-windows.sh),
# which apt fetches through a deb-src entry.
src_list=/etc/apt/sources.list.d/lx40-debian-src.sources
need_src=0
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
    echo "install-deps: missing packages and not root: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
if [ $need_src -eq 1 ]; then
  echo "install-deps: adding Debian's source packages (deb-src) to apt's sources"
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
    'Suites: bookworm bookworm-updates' 'Components: main' \
    'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' | "${sudo[@]}" tee "$src_list" >/dev/null
fi
"${sudo[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
