# Where `make demo` puts its two windows on a screen of W x H pixels (sourced by scripts/demo.sh
# and by its test). The display window "LX40 kijelző" goes to the left, the settings tool LX40Set
# to its right, each at its usual size where the screen is wide enough and narrower (down to its
# smallest whole size) where not; on a screen too narrow for both, the display window goes on top
# and the settings tool below it. Neither covers the other. On a screen too small for both apart
# (1024 x 768, 1280 x 800) both take their smallest sizes, the display window at the top right and
# the settings tool, opened last and so in front, at the bottom left: it covers only the display
# window's lower left corner (the start of its status line, of its two entry fields and of its
# packet log), never its LED face or its buttons, which stand at its right end; demo.sh says so.
#
# demo_places W H prints "x y width height" of the display window, then of the settings tool,
# both on one line; it prints nothing and fails when the screen holds no such pair of places.
# demo_overlap X1 Y1 W1 H1 X2 Y2 W2 H2 prints the width and height the two share ("0 0": apart).

# The windows' usual and smallest outer sizes. The settings tool's are its designed size and its
# minimum; the display window's, what keeps its LED face readable beside its controls.
demo_display_size=(760 520)
demo_display_min=(560 420)
demo_tool_size=(981 605)
demo_tool_min=(750 550)
# Room kept free between the two for the frame the desktop draws around the display window.
demo_gap=16
# What of the display window at its smallest size the settings tool may cover: its lower left
# corner, up to this width from the left and this height from the bottom (its LED face, its status
# row with "Újraindítás" and the buttons at its right end stay free).
demo_cover_max=(300 210)

demo_overlap() {
  local ow=$(( ($1 + $3 < $5 + $7 ? $1 + $3 : $5 + $7) - ($1 > $5 ? $1 : $5) ))
  local oh=$(( ($2 + $4 < $6 + $8 ? $2 + $4 : $6 + $8) - ($2 > $6 ? $2 : $6) ))
  ((ow < 0 || oh < 0)) && ow=0 oh=0
  echo "$ow $oh"
}

demo_places() {
  local w=$1 h=$2
  local dw=${demo_display_size[0]} dh=${demo_display_size[1]}
  local dmw=${demo_display_min[0]} dmh=${demo_display_min[1]}
  local tw=${demo_tool_size[0]} th=${demo_tool_size[1]}
  local tmw=${demo_tool_min[0]} tmh=${demo_tool_min[1]}
  local gap=$demo_gap

  if ((dmw + gap + tmw <= w && dmh <= h && tmh <= h)); then
    # Side by side: the tool keeps its width as long as the display window can, then both give.
    # The tool stands at the right edge, so what is left over lies between the two and takes up
    # a dock or a window frame the desktop adds.
    local toolw=$((w - gap - dw))
    ((toolw < tmw)) && toolw=$tmw
    ((toolw > tw)) && toolw=$tw
    local dispw=$((w - gap - toolw))
    ((dispw > dw)) && dispw=$dw
    local disph=$((dh < h ? dh : h)) toolh=$((th < h ? th : h))
    echo "0 0 $dispw $disph $((w - toolw)) 0 $toolw $toolh"
    return 0
  fi
  if ((dmh + gap + tmh <= h && dmw <= w && tmw <= w)); then
    # One above the other, the tool at the bottom edge.
    local toolh=$((h - gap - dh))
    ((toolh < tmh)) && toolh=$tmh
    ((toolh > th)) && toolh=$th
    local disph=$((h - gap - toolh))
    ((disph > dh)) && disph=$dh
    local dispw=$((dw < w ? dw : w)) toolw=$((tw < w ? tw : w))
    echo "0 0 $dispw $disph 0 $((h - toolh)) $toolw $toolh"
    return 0
  fi
  if ((dmw <= w && tmw <= w && dmh <= h && tmh <= h && tmw - (w - dmw) <= demo_cover_max[0] &&
    tmh - (h - dmh) <= demo_cover_max[1])); then
    # Both at their smallest: the display window at the top right, the tool at the bottom left.
    echo "$((w - dmw)) 0 $dmw $dmh 0 $((h - tmh)) $tmw $tmh"
    return 0
  fi
  return 1
}
