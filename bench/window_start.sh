#!/usr/bin/env bash
# How long the window programs (LX40LED, lx40-display, LX40Time) take to map their windows,
# against a bare Qt window of LX40LED's size with one label, on a private Xvfb display. Each
# program and the bare window are started alternately, N times each; the time from the start
# to the window being mapped (xdotool search --onlyvisible) is taken, and the medians and their
# ratios are printed. Where valgrind is installed, the instructions each takes up to its first
# paint are counted too (callgrind; LX40_EXIT_AT_FIRST_PAINT=1 ends the program there). Every
# port a tool may pick is aliased to a pseudo terminal first, and the tool settings file lives
# in a temporary folder.
# usage: bench/window_start.sh [BUILD_DIR] [N] [DISPLAY_NUMBER]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
number=${3:-57}
led="$build/src/settingsapp/LX40LED"
display="$build/src/displayapp/lx40-display"
clock="$build/src/clockapp/LX40Time"
bare="$build/bench/bare-window"
for p in "$led" "$display" "$clock" "$bare"; do
  [ -x "$p" ] || { echo "window_start: $p is not built (cmake --build $build --target LX40LED lx40-display LX40Time bare-window)" >&2; exit 2; }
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

# Instructions from exec to the end of the first paint event, in millions ("-" without valgrind);
# those of a child the program forks are not counted.
paint_instructions() {
  command -v valgrind >/dev/null || { echo -; return 0; }
  LX40_EXIT_AT_FIRST_PAINT=1 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
    2>&1 >/dev/null | awk '/ Command: / {program = $1} /Collected :/ && $1 == program {printf "%.0f", $NF / 1e6}'
}

# name, title and command of each program; the yardstick is a bare window with one label.
names=(LX40LED lx40-display LX40Time)
titles=(LX40Set "LX40 kijelző" LX40Time)
commands=("$led" "$display" "$clock")
yardstick=("$bare" 981 605 --label)

# One start of each, not counted: file caches and font caches warm.
map_time bare-window "${yardstick[@]}" >/dev/null
for i in "${!names[@]}"; do map_time "${titles[$i]}" "${commands[$i]}" >/dev/null; done
: >"$tmp/bare"
for i in "${!names[@]}"; do : >"$tmp/run$i"; done
for _ in $(seq "$runs"); do
  for i in "${!names[@]}"; do
    map_time bare-window "${yardstick[@]}" >>"$tmp/bare"
    map_time "${titles[$i]}" "${commands[$i]}" >>"$tmp/run$i"
  done
done
bare_ms=$(median <"$tmp/bare")
bare_ins=$(paint_instructions "${yardstick[@]}")
echo "bare Qt window 981x605 with one label: median $bare_ms ms to map, $bare_ins M instructions to the first paint"
for i in "${!names[@]}"; do
  ms=$(median <"$tmp/run$i")
  ins=$(paint_instructions "${commands[$i]}")
  echo "${names[$i]}: median $ms ms to map its window ($runs runs: $(tr '\n' ' ' <"$tmp/run$i")), $ins M instructions to the first paint"
  awk -v n="${names[$i]}" -v a="$ms" -v b="$bare_ms" -v x="$ins" -v y="$bare_ins" 'BEGIN {
    printf "ratio %s / bare: %.2f by time", n, a / b
    if (x != "-" && y != "-" && y > 0) printf ", %.2f by instructions", x / y
    printf " (target at most 1.30)\n" }'
done
