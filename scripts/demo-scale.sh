#!/usr/bin/env bash
# The whole chain without hardware: a virtual scale, the line analyser, the settings tool and the
# virtual display window. Two virtual scales send the same records at the same line setting,
# each on a pseudo terminal of its own: the display window reads one as its scale port
# ("Mérleg soros portja:"), the analyser listens to the other and proposes the settings, which
# are written into a settings file the settings tool opens. "Újraindítás" in the display window,
# then F9 in the settings tool: the display takes the settings, reopens its scale port at the
# proposed baud rate and frame, and shows the scale's weight. Every port the settings tool can
# pick leads to the display window's pseudo terminal (as in scripts/demo.sh); COM201 leads to the
# analyser's scale. DEMO_SCALE="--baud 4800 --format stgs" changes the scale's line and format.
set -euo pipefail

build=${BUILD_DIR:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
lx40="$build/src/cli/lx40"
# shellcheck source=demo-places.sh
. "$root/scripts/demo-places.sh"
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

export LX40_SYSROOT="$root/tests/fixtures/tty/oldkernel"
export XDG_CONFIG_HOME="$tmp/config"
export LX40LED_INI="$tmp/lx40led.ini"
unset LX40_PORTS

read -r -a scale_args <<<"${DEMO_SCALE:---baud 4800 --frame 8N1 --format stgs}"

# start_scale NAME: a virtual scale on its own pseudo terminal; its path in $tmp/NAME.port.
start_scale() {
  "$lx40" scale --pty "${scale_args[@]}" >"$tmp/$1.out" &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q '^Port: /dev/pts/' "$tmp/$1.out" 2>/dev/null && break
    sleep 0.05
  done
  sed -n 's/^Port: \(\/dev\/pts\/[0-9]*\)$/\1/p' "$tmp/$1.out" | head -n 1 >"$tmp/$1.port"
  if [ ! -s "$tmp/$1.port" ]; then
    echo "demo-scale: the virtual scale did not start: $(cat "$tmp/$1.out")" >&2
    exit 1
  fi
}
start_scale display-scale
start_scale analyser-scale
display_scale=$(cat "$tmp/display-scale.port")
analyser_scale=$(cat "$tmp/analyser-scale.port")
echo "demo-scale: virtual scale: ${scale_args[*]} (display's scale port $display_scale, analyser's $analyser_scale)"

display_geometry=()
if screen=$(xdotool getdisplaygeometry 2>/dev/null) && places=$(demo_places $screen); then
  read -r dx dy dw dh tx ty tw th <<<"$places"
  display_geometry=(-qwindowgeometry "${dw}x${dh}+${dx}+${dy}")
  export QT_QPA_PLATFORM=xcb
  printf '[FormPos]\nlxform=%s;%s;%s;%s\n' "$tw" "$th" "$ty" "$tx" >"$LX40LED_INI"
else
  echo "demo-scale: the screen's size is unknown or too small for both windows side by side" >&2
fi

# The display window reads the scale at the settings it has (9600 8N1 at first): the scale's
# records look wrong there until the analyser's settings are uploaded.
"$build/src/displayapp/lx40-display" "${display_geometry[@]}" --scale-port "$display_scale" \
  >"$tmp/port" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$tmp/port" ] && break
  sleep 0.1
done
pty=$(head -n 1 "$tmp/port")
case "$pty" in
  /dev/pts/*) ;;
  *) echo "demo-scale: the display window opened no pseudo terminal" >&2; exit 1 ;;
esac

aliases="COM200=$pty;COM201=$analyser_scale"
while read -r name _; do
  aliases="$aliases;$name=$pty"
done < <(LX40_PORTS= "$lx40" ports)
export LX40_PORTS="$aliases"
echo "demo-scale: LX40_PORTS=$LX40_PORTS"

echo "demo-scale: the analyser listens to the scale (it never writes to the line):"
echo "  $lx40 analyse --port COM201"
"$lx40" analyse --port COM201 --seconds "${DEMO_SECONDS:-40}" | tee "$tmp/analysis.txt" || {
  echo "demo-scale: the analyser proposed nothing" >&2
  exit 1
}
# The proposal's key=value lines, as lx40 set takes them (hk only when an error state was seen).
settings="$tmp/scale.lx4"
mapfile -t proposal < <(sed -n 's/^  \([a-z][a-z]\)=\([0-9][0-9]*\)  .*/\1=\2/p' "$tmp/analysis.txt")
"$lx40" set "$settings" "${proposal[@]}"
echo "demo-scale: the proposal is in $settings (${proposal[*]}); LX40Set opens it."
echo "demo-scale: press \"Újraindítás\" in the display window, then F9 in LX40Set within 6 seconds:"
echo "            the display takes the settings and shows the scale's weight."

"$build/src/settingsapp/LX40LED" "$settings" &
pids+=($!)
wait -n "${pids[@]}" || true
