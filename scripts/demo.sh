#!/usr/bin/env bash
# The virtual display window and the settings tool side by side, without hardware. Every port
# the settings tool can pick (the ports of a fixture device tree, and COM200) is an alias of the
# display window's own pseudo terminal, so F9 can only reach the virtual display; the tool's
# settings file and the user's alias file are kept out of the way in a temporary folder.
# The two windows are placed next to each other on the X screen (scripts/demo-places.sh), the
# display window at the left, so neither covers the other's controls; on a screen too small for
# that, the settings tool covers only the display window's lower left corner, and this says so.
# In the display window press "Újraindítás", then F9 in the settings tool within 6 seconds.
# scripts/demo-scale.sh runs it with DEMO_DISPLAY_ARGS (more options of the display window),
# DEMO_ALIASES (more COMn=/dev/pts/N aliases) and DEMO_SETTINGS (the file the tool opens).
set -euo pipefail

build=${BUILD_DIR:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=demo-places.sh
. "$root/scripts/demo-places.sh"
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

export LX40_SYSROOT="$root/tests/fixtures/tty/oldkernel"
export XDG_CONFIG_HOME="$tmp/config"
export LX40LED_INI="$tmp/lx40led.ini"
unset LX40_PORTS

# Places from the screen's size; Qt takes -qwindowgeometry (the settings tool its place from its
# settings file). Where the size cannot be read, the desktop places the windows.
display_geometry=()
places=""
if screen=$(xdotool getdisplaygeometry 2>/dev/null) && places=$(demo_places $screen); then
  read -r dx dy dw dh tx ty tw th <<<"$places"
  display_geometry=(-qwindowgeometry "${dw}x${dh}+${dx}+${dy}")
  # Places are the X server's business: under Wayland too, the windows go through XWayland.
  export QT_QPA_PLATFORM=xcb
  printf '[FormPos]\nlxform=%s;%s;%s;%s\n' "$tw" "$th" "$ty" "$tx" >"$LX40LED_INI"
  if [[ $(demo_overlap $places) != "0 0" ]]; then
    echo "demo: the screen ($screen) is too small for both windows apart: LX40Set covers the lower" \
      "left corner of the display window (the start of its status line, of its two entry fields" \
      "and of its packet log; its LED face and buttons stay free); drag LX40Set by its blue" \
      "title bar to see that part." >&2
  fi
else
  echo "demo: the screen's size is unknown or too small for both windows side by side" >&2
fi

read -r -a display_args <<<"${DEMO_DISPLAY_ARGS:-}"
"$build/src/displayapp/lx40-display" "${display_geometry[@]}" "${display_args[@]}" >"$tmp/port" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$tmp/port" ] && break
  sleep 0.1
done
pty=$(head -n 1 "$tmp/port")
case "$pty" in
  /dev/pts/*) ;;
  *) echo "demo: the display window opened no pseudo terminal" >&2; exit 1 ;;
esac

# The ports the fixture tree lists, and the monitor's usual COM200, all to the display.
aliases="COM200=$pty${DEMO_ALIASES:+;$DEMO_ALIASES}"
while read -r name _; do
  aliases="$aliases;$name=$pty"
done < <(LX40_PORTS= "$build/src/cli/lx40" ports)
export LX40_PORTS="$aliases"
echo "demo: LX40_PORTS=$LX40_PORTS"
echo "demo: press \"Újraindítás\" in the display window, then F9 in LX40Set within 6 seconds."

"$build/src/settingsapp/LX40LED" ${DEMO_SETTINGS:+"$DEMO_SETTINGS"} &
pids+=($!)
wait -n "${pids[@]}" || true
