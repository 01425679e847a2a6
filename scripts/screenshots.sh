#!/usr/bin/env bash
# Every screenshot of docs/screens/, in Hungarian and in English ("-en"
# before ".png"): each page of LX40LED at the smallest window (750 x 550), the designed one
# (981 x 605) and at 125 % scale; its scale line's analyser with a proposal from a virtual scale;
# LX40Time at 100 and 125 %; the display window after an upload
# and a typed record; and `make demo` after F9. The README, docs/ and the user guide (guide/)
# show only these files, so one run brings them up to date (the Windows programs' pictures in
# docs/windows/ come from scripts/windows-screenshots.sh).
# Runs on a private Xvfb display with every port the programs can pick aliased to pseudo
# terminals or the display window's own, so no real port is used.
# Usage: scripts/screenshots.sh [build-dir]
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/docs/screens
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number, chosen by the server itself; wide enough for make demo side by side.
Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp >"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")

# One pseudo terminal pair; every COM name the fixture tree lists points at its first end.
socat -d -d pty,raw,echo=0 pty,raw,echo=0 2>"$work/socat.log" &
pids+=($!)
sleep 1
pty=$(grep -o '/dev/pts/[0-9]*' "$work/socat.log" | head -1)
export LX40_SYSROOT=$root/tests/fixtures/tty/oldkernel
fixture_ports="COM1=$pty;COM2=$pty;COM33=$pty;COM65=$pty"
export LX40_PORTS=$fixture_ports
export HOME=$work XDG_CONFIG_HOME=$work/.config # no alias file of the user
export QT_QPA_PLATFORM=xcb

# Waits for a window of process $1 titled $2 and prints its id.
window_of() {
  xdotool search --sync --onlyvisible --pid "$1" --name "$2" | head -1
}

stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

shoot_settings() { # name width height scale
  local name=$1 w=$2 h=$3 scale=$4
  export LX40LED_INI=$work/lx40led-$name.ini
  printf '[FormPos]\nlxform=%s;%s;20;20\n' "$w" "$h" >"$LX40LED_INI"
  QT_SCALE_FACTOR=$scale "$root/$build/src/settingsapp/LX40LED" >/dev/null 2>&1 &
  local app=$!
  pids+=($app)
  sleep 2
  local win
  win=$(window_of "$app" '^LX40Set$')
  for page in 0 1 2 3 4 5 6 7 8 9 10 11; do
    # Tree nodes are 40 pixels high below the 49-pixel title bar and the 5-pixel margin.
    local y x
    y=$(awk -v s="$scale" -v p="$page" 'BEGIN { printf "%d", (5 + 49 + 40 * p + 20) * s }')
    x=$(awk -v s="$scale" 'BEGIN { printf "%d", 120 * s }')
    xdotool mousemove --window "$win" "$x" "$y" click 1
    xdotool mousemove --window "$win" 2 2
    sleep 0.4
    import -window "$win" -colors 128 "png8:$out/lx40led-$name-page$(printf %02d "$page")$suffix.png"
  done
  stop "$app"
}

shoot_clock() {
  for scale in 1 1.25; do
    QT_SCALE_FACTOR=$scale "$root/$build/src/clockapp/LX40Time" >/dev/null 2>&1 &
    local app=$!
    pids+=($app)
    local win
    win=$(window_of "$app" '^LX40Time$')
    sleep 1.5
    local tag
    tag=$([ "$scale" = 1 ] && echo 100 || echo 125)
    import -window "$win" -colors 128 "png8:$out/lx40time-$tag$suffix.png"
    stop "$app"
  done
}

# The display window: a settings file uploaded through its own pseudo terminal, then a record
# typed into its scale field.
shoot_display() {
  "$root/$build/src/displayapp/lx40-display" -qwindowgeometry 760x520+0+0 >"$work/display-port" \
    2>/dev/null &
  local app=$!
  pids+=($app)
  local win
  win=$(window_of "$app" '^LX40 ')
  for _ in $(seq 50); do [ -s "$work/display-port" ] && break; sleep 0.1; done
  local port
  port=$(head -1 "$work/display-port")
  # A restart ("Újraindítás" has the focus), then the upload within its 6 seconds.
  xdotool windowfocus --sync "$win"
  xdotool key --window "$win" space
  LX40_PORTS="COM200=$port" "$root/$build/src/cli/lx40" upload \
    "$root/tests/fixtures/lx4/example.lx4" --port COM200 --new >/dev/null
  sleep 3.5 # OK, SAVE, then normal operation
  # The scale field comes after the restart button.
  xdotool key --window "$win" Tab
  xdotool type --window "$win" 'ST0012345kg'
  xdotool key --window "$win" Return
  sleep 0.5
  import -window "$win" -colors 128 "png8:$out/display-window$suffix.png"
  stop "$app"
}

# make demo on this screen: both windows side by side, F9 in the settings tool within the
# display's 6-second window, the screen shot while the display shows OK.
shoot_demo() {
  (unset LX40_PORTS LX40LED_INI; BUILD_DIR=$root/$build exec bash "$root/scripts/demo.sh") \
    >"$work/demo.log" 2>&1 &
  local demo=$!
  pids+=($demo)
  local tool display
  tool=$(xdotool search --sync --onlyvisible --name '^LX40Set$' | head -1)
  display=$(xdotool search --sync --onlyvisible --name '^LX40 ' | head -1)
  sleep 1
  # "Újraindítás" has the display window's focus at start: the trainee's restart, then F9.
  xdotool windowfocus --sync "$display"
  xdotool key --window "$display" space
  xdotool windowfocus --sync "$tool"
  xdotool key --window "$tool" F9
  sleep 0.6
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$tool")"
  # The two windows start at the screen's top left corner; the tool ends at the right.
  import -window root -crop "$((X + WIDTH))x$((Y + HEIGHT))+0+0" -colors 128 \
    "png8:$out/display-demo$suffix.png"
  kill "$demo" 2>/dev/null || true
  wait "$demo" 2>/dev/null || true
}

# The scale line's analyser of LX40LED ("A mérleg vonalának elemzése..." on "Adatkapcsolat"):
# a virtual scale (lx40 scale) at 4800 7E1 on its own pseudo terminal, every port of the window
# aliased to it, the dialog shot when the analysis has ended (the window has let the port go).
shoot_analyser() {
  "$root/$build/src/cli/lx40" scale --pty --baud 4800 --frame 7E1 --weight cycle \
    >"$work/scale-port" 2>/dev/null &
  local scale=$!
  pids+=($scale)
  for _ in $(seq 50); do grep -q '^Port: ' "$work/scale-port" 2>/dev/null && break; sleep 0.1; done
  local port
  port=$(sed -n 's/^Port: //p' "$work/scale-port" | head -1)
  export LX40LED_INI=$work/lx40led-analyser.ini
  printf '[FormPos]\nlxform=981;605;20;20\n' >"$LX40LED_INI"
  LX40_PORTS="COM1=$port;COM2=$port;COM33=$port;COM65=$port" \
    "$root/$build/src/settingsapp/LX40LED" >/dev/null 2>&1 &
  local app=$!
  pids+=($app)
  local win
  win=$(window_of "$app" '^LX40Set$')
  sleep 1
  # "Adatkapcsolat" is the second tree node; the analyser's button is under the page's texts.
  xdotool mousemove --window "$win" 120 $((5 + 49 + 40 + 20)) click 1
  sleep 0.4
  xdotool mousemove --window "$win" 330 225 click 1
  local dialog
  dialog=$(xdotool search --sync --onlyvisible --all --pid "$app" --name "$1" | head -1)
  sleep 0.5
  # "Indítás" is the dialog's default button.
  xdotool windowfocus --sync "$dialog"
  xdotool key --window "$dialog" Return
  # The analysis holds the port while it listens (a few seconds at 4800 baud).
  holds() { ls -l "/proc/$app/fd" 2>/dev/null | grep -q -- "-> $port\$"; }
  for _ in $(seq 50); do holds && break; sleep 0.1; done
  for _ in $(seq 700); do holds || break; sleep 0.1; done
  sleep 0.5
  import -window "$dialog" -colors 128 "png8:$out/lx40led-analyser$suffix.png"
  stop "$app"
  stop "$scale"
  unset LX40LED_INI
}

for lang in hu en; do
  export LX40_LANG=$lang
  suffix=""
  [ "$lang" = hu ] || suffix="-$lang"
  export LX40_PORTS=$fixture_ports
  shoot_settings 750x550 750 550 1
  shoot_settings 981x605 981 605 1
  shoot_settings 750x550-125 750 550 1.25
  unset LX40LED_INI
  if [ "$lang" = hu ]; then
    shoot_analyser '^A mérleg vonalának elemzése$'
  else
    shoot_analyser "^Analyse the scale's line$"
  fi
  shoot_clock
  shoot_display
  shoot_demo
done
echo "screenshots in $out"
