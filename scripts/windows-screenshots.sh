#!/usr/bin/env bash
# Screenshots of the Windows programs under Wine for docs/windows/: LX40LED.exe (its first page
# and the upload page) and LX40Time.exe, on a private Xvfb. Their only COM port is a link to a
# pseudo terminal made here (socat); nothing is sent. Needs `make windows` first.
# Usage: scripts/windows-screenshots.sh [BUILD_DIR]
set -uo pipefail
build=$(cd "${1:-build-windows}" && pwd)
out=$(cd "$(dirname "$0")/.." && pwd)/docs/windows
source "$(dirname "$0")/../tests/windows/wine_support.sh"
mkdir -p "$out"

"$run" cmd /c exit 0 >/dev/null 2>&1 || { echo "cannot start Wine"; exit 1; }
window_session 3

# snap PROGRAM TITLE NAME [CLICKS...]: starts PROGRAM, clicks each "X,Y" of its window, and
# writes the window's picture to docs/windows/NAME.png.
snap() {
  local program=$1 title=$2 name=$3; shift 3
  "$run" "$program" >/dev/null 2>&1 &
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [ -n "$window" ] || { echo "no window $title"; return 1; }
  sleep 2
  for at in "$@"; do
    xdotool mousemove --window "$window" "${at%,*}" "${at#*,}" click 1
    sleep 0.7
  done
  xdotool mousemove 0 0
  sleep 0.5
  import -window "$window" "$out/$name.png"
  echo "$out/$name.png"
  WINEPREFIX=$prefix wineserver -k
  sleep 0.5
}

snap "$build/src/settingsapp/LX40LED.exe" LX40Set lx40led-settings
snap "$build/src/settingsapp/LX40LED.exe" LX40Set lx40led-upload 90,474
snap "$build/src/clockapp/LX40Time.exe" LX40Time lx40time
