#!/usr/bin/env bash
# Screenshots of every page of LX40LED and of LX40Time at the smallest window (750 x 550), the
# designed one (981 x 605) and at 125 % scale, into docs/screens/. Runs on a private Xvfb
# display with the fixture tree's ports aliased to pseudo terminals, so no real port is used.
# Usage: scripts/screenshots.sh [build-dir]   (LX40_LANG=en for the English windows)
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

# A free display number, chosen by the server itself.
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")

# One pseudo terminal pair; every COM name the fixture tree lists points at its first end.
socat -d -d pty,raw,echo=0 pty,raw,echo=0 2>"$work/socat.log" &
pids+=($!)
sleep 1
pty=$(grep -o '/dev/pts/[0-9]*' "$work/socat.log" | head -1)
export LX40_SYSROOT=$root/tests/fixtures/tty/oldkernel
export LX40_PORTS="COM1=$pty;COM2=$pty;COM33=$pty;COM65=$pty"
export HOME=$work XDG_CONFIG_HOME=$work/.config  # no alias file of the user
export QT_QPA_PLATFORM=xcb

lang=${LX40_LANG:-hu}
suffix=""
[ "$lang" = hu ] || suffix="-$lang"

shoot_settings() { # name width height scale
  local name=$1 w=$2 h=$3 scale=$4
  export LX40LED_INI=$work/lx40led-$name.ini
  printf '[FormPos]\nlxform=%s;%s;20;20\n' "$w" "$h" >"$LX40LED_INI"
  QT_SCALE_FACTOR=$scale "$root/$build/src/settingsapp/LX40LED" >/dev/null 2>&1 &
  local app=$!
  pids+=($app)
  sleep 2
  local win
  win=$(xdotool search --sync --pid "$app" --name '^LX40Set$' | head -1)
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
  kill "$app"
  wait "$app" 2>/dev/null || true
}

shoot_settings 750x550 750 550 1
shoot_settings 981x605 981 605 1
shoot_settings 750x550-125 750 550 1.25

for scale in 1 1.25; do
  QT_SCALE_FACTOR=$scale "$root/$build/src/clockapp/LX40Time" >/dev/null 2>&1 &
  app=$!
  pids+=($app)
  win=$(xdotool search --sync --pid "$app" --name '^LX40Time$' | head -1)
  sleep 1.5
  tag=$([ "$scale" = 1 ] && echo 100 || echo 125)
  import -window "$win" -colors 128 "png8:$out/lx40time-$tag$suffix.png"
  kill "$app"
  wait "$app" 2>/dev/null || true
done
echo "screenshots in $out"
