#!/usr/bin/env bash
# The whole chain without hardware: a virtual scale, the line analyser, the settings tool and the
# virtual display window. Two virtual scales send the same records at the same line setting,
# each on a pseudo terminal of its own: the analyser listens to one and proposes the settings,
# which go into a settings file; then scripts/demo.sh starts the display window reading the other
# as its scale port ("Mérleg soros portja:") and the settings tool with that file. "Újraindítás"
# in the display window, then F9 in the settings tool: the display takes the settings, reopens
# its scale port at the proposed baud rate and frame, and shows the scale's weight. Every port
# the settings tool can pick leads to the display window's pseudo terminal (scripts/demo.sh);
# COM201 leads to the analyser's scale. DEMO_SCALE="--baud 19200 --format flag" changes the
# scale's line and format.
set -euo pipefail

build=${BUILD_DIR:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
lx40="$build/src/cli/lx40"
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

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

echo "demo-scale: the analyser listens to the scale (it never writes to the line):"
echo "  $lx40 analyse --port $analyser_scale"
"$lx40" analyse --port "$analyser_scale" --seconds "${DEMO_SECONDS:-60}" | tee "$tmp/analysis.txt" || {
  echo "demo-scale: the analyser proposed nothing" >&2
  exit 1
}
# The proposal's key=value lines, as lx40 set takes them (hk only when an error state was seen).
settings="$tmp/scale.lx4"
mapfile -t proposal < <(sed -n 's/^  \([a-z][a-z]\)=\([0-9][0-9]*\)  .*/\1=\2/p' "$tmp/analysis.txt")
"$lx40" set "$settings" "${proposal[@]}"
echo "demo-scale: the proposal is in $settings (${proposal[*]}); LX40Set opens it."
echo "demo-scale: in the display window the scale's records look wrong until the proposal is uploaded."

DEMO_DISPLAY_ARGS="--scale-port $display_scale" DEMO_ALIASES="COM201=$analyser_scale" \
  DEMO_SETTINGS="$settings" BUILD_DIR="$build" bash "$root/scripts/demo.sh"
