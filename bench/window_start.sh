#!/usr/bin/env bash
# How long LX40LED takes to map its window, against a bare Qt window of the same size, on a
# private Xvfb display. The two are started alternately, N times each; the time from the start
# to the window being mapped (xdotool search --sync --onlyvisible) is taken, and the medians
# and their ratio are printed. Every port the settings tool may pick is aliased to a pseudo
# terminal first, and the tool settings file lives in a temporary folder.
# usage: bench/window_start.sh [BUILD_DIR] [N] [DISPLAY_NUMBER]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
number=${3:-57}
led="$build/src/settingsapp/LX40LED"
bare="$build/bench/bare-window"
for p in "$led" "$bare"; do
  [ -x "$p" ] || { echo "window_start: $p is not built (cmake --build $build --target LX40LED bare-window)" >&2; exit 2; }
done
for tool in Xvfb xdotool socat; do
  command -v $tool >/dev/null || { echo "window_start: $tool is missing" >&2; exit 2; }
done

tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb ":$number" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$number"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || true

# Every port the tool may pick leads to one pseudo terminal; nothing below /dev is detected.
socat -d -d pty,raw,echo=0 pty,raw,echo=0 2>"$tmp/socat" &
pids+=($!)
for _ in $(seq 50); do [ "$(grep -c 'PTY is' "$tmp/socat" 2>/dev/null)" -ge 2 ] && break; sleep 0.1; done
pty=$(grep -o '/dev/pts/[0-9]*' "$tmp/socat" | head -1)
# With an empty device tree the aliased ports are the only ones listed, so the only ones the
# tool may pick.
export LX40_PORTS="COM1=$pty;COM2=$pty" LX40_SYSROOT="$tmp/sysroot" LX40LED_INI="$tmp/lx40led.ini"
export XDG_CONFIG_HOME="$tmp/config"
mkdir -p "$tmp/sysroot" "$tmp/config"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

# Milliseconds from the start of `$@` to its window being mapped; the program is ended then.
map_time() {
  local title=$1; shift
  local start end pid
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  # Looked for every 20 ms: xdotool's own --sync waits half a second between looks.
  for _ in $(seq 1500); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  end=$(date +%s%N)
  # A program that ended by itself showed no window (now and then Xvfb refuses a connection
  # among the many looks): that run is not counted.
  kill "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
  wait "$pid" 2>/dev/null || true
  echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# One start of each, not counted: file caches and font caches warm.
map_time LX40Set "$led" >/dev/null
map_time bare-window "$bare" 981 605 >/dev/null
: >"$tmp/led"; : >"$tmp/bare"
for _ in $(seq $((runs * 3))); do
  [ "$(wc -l <"$tmp/led")" -lt "$runs" ] && map_time LX40Set "$led" >>"$tmp/led"
  [ "$(wc -l <"$tmp/bare")" -lt "$runs" ] && map_time bare-window "$bare" 981 605 >>"$tmp/bare"
done
led_ms=$(median <"$tmp/led")
bare_ms=$(median <"$tmp/bare")
echo "LX40LED: median $led_ms ms to map its window ($runs runs: $(tr '\n' ' ' <"$tmp/led"))"
echo "bare Qt window 981x605: median $bare_ms ms ($(tr '\n' ' ' <"$tmp/bare"))"
awk -v a="$led_ms" -v b="$bare_ms" 'BEGIN {printf "ratio LX40LED / bare: %.2f (target at most 1.50)\n", a / b}'
