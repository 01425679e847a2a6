#!/usr/bin/env bash
# make demo places its two windows so that neither covers the other's controls:
#   demo_places_test.sh BUILD_DIR
# First the placement (scripts/demo-places.sh) on a table of screens; then scripts/demo.sh on a
# private Xvfb screen of each size that fits both, the windows' places read back from the X
# server. Every port the demo's tool can pick leads to the display window's pseudo terminal.
set -u
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/demo-places.sh"
failed=0 passed=0
ok() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }

# covers_only_corner DX DY DW DH TX TY TW TH: the tool (second) covers nothing of the display
# window (first) but its lower left corner, within demo_cover_max.
covers_only_corner() {
  local ow oh
  read -r ow oh <<<"$(demo_overlap "$@")"
  ((ow == 0 && oh == 0)) && return 0
  (($5 <= $1 && $6 + $8 >= $2 + $4 && ow <= demo_cover_max[0] && oh <= demo_cover_max[1]))
}
# inside SW SH X Y W H
inside() {
  (($3 >= 0 && $4 >= 0 && $3 + $5 <= $1 && $4 + $6 <= $2))
}

# screen, then the expected places or "none".
while read -r w h expected; do
  if places=$(demo_places "$w" "$h"); then
    read -r dx dy dw dh tx ty tw th <<<"$places"
    [[ $places == "$expected" ]] && ok || fail "${w}x$h: places $places, expected $expected"
    covers_only_corner $dx $dy $dw $dh $tx $ty $tw $th && ok ||
      fail "${w}x$h: the tool covers more than the display window's lower left corner: $places"
    inside $w $h $dx $dy $dw $dh && inside $w $h $tx $ty $tw $th && ok ||
      fail "${w}x$h: a window leaves the screen: $places"
    ((dw >= demo_display_min[0] && dh >= demo_display_min[1] && tw >= demo_tool_min[0] &&
      th >= demo_tool_min[1])) && ok || fail "${w}x$h: a window below its smallest size: $places"
  else
    [[ $expected == none ]] && ok || fail "${w}x$h: no places, expected $expected"
  fi
done <<'EOF'
1920 1080 0 0 760 520 939 0 981 605
2560 1440 0 0 760 520 1579 0 981 605
1600 900 0 0 760 520 776 0 824 605
1440 900 0 0 674 520 690 0 750 605
1366 768 0 0 600 520 616 0 750 605
1280 1024 0 0 760 458 0 474 981 550
1280 800 720 0 560 420 0 250 750 550
1024 768 464 0 560 420 0 218 750 550
1024 600 none
EOF

# The real windows on a real X server: where they are, and that they do not overlap.
for screen in 1920x1080 1366x768 1280x1024 1280x800 1024x768; do
  work=$(mktemp -d)
  Xvfb -displayfd 1 -screen 0 "${screen}x24" -nolisten tcp >"$work/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -1 "$work/display")
  QT_QPA_PLATFORM=xcb BUILD_DIR=$build bash "$root/scripts/demo.sh" >"$work/demo.log" 2>&1 &
  demo=$!
  geometry() { # window title -> "x y w h"
    local id
    id=$(timeout 20 xdotool search --sync --name "$1" | head -1) || return 1
    sleep 1 # the window's first layout
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $Y $WIDTH $HEIGHT"
  }
  if tool=$(geometry '^LX40Set$') && display=$(geometry '^LX40 ki'); then
    read -r w h <<<"${screen/x/ }"
    expected=$(demo_places "$w" "$h")
    [[ "$display $tool" == "$expected" ]] && ok ||
      fail "$screen: the windows are at $display and $tool, placed at $expected"
    covers_only_corner $display $tool && ok ||
      fail "$screen: the tool covers more than the display window's corner: $display / $tool"
  else
    fail "$screen: the demo's windows did not appear: $(cat "$work/demo.log")"
  fi
  kill "$demo" 2>/dev/null
  wait "$demo" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
done

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
