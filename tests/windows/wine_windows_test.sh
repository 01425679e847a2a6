#!/usr/bin/env bash
# The window programs under Wine on a private Xvfb, driven with xdotool as a user would: every
# COM port they can pick is a link of the project's prefix to a pseudo terminal made here (socat),
# whose far end is read natively; the port lists know that port from the print spooler's list.
# Usage: wine_windows_test.sh CASE BUILD_DIR FIXTURES_DIR
#   CASE: title | upload | clock | dialogs | toolfile | programfiles | accented
# Places clicked are those of the windows' designed sizes (LX40Set 981 x 605, LX40Time 576 x 395).
set -uo pipefail
case_name=$1
build=$2
fixtures=$3
source "$(dirname "$0")/wine_support.sh"

led="$build/src/settingsapp/LX40LED.exe"
clock="$build/src/clockapp/LX40Time.exe"
cli="$build/src/cli/lx40.exe"

"$run" cmd /c exit 0 >/dev/null 2>&1 || { echo "cannot start Wine"; exit 1; }

# The only port: COM3, the port the example file names.
window_session 3

# start PROGRAM TITLE [ARGS...]: starts PROGRAM under Wine and waits (60 s at most) for its
# window; its X window id goes to $window.
start() {
  local program=$1 title=$2; shift 2
  "$run" "$program" "$@" >"$tmp/program.out" 2>&1 &
  pids+=($!)
  # Asked again every half second for 60 s: a search that ends at once (the X server not yet
  # taking clients) does not end the wait.
  window=""
  for _ in $(seq 120); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.5
  done
  [ -n "$window" ]
}

# stop: ends every program of the prefix.
stop() { WINEPREFIX=$prefix wineserver -k 2>/dev/null; sleep 0.5; }

# click X Y: a left click at X,Y of the window's client area (the window gets the focus).
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.5
}

# key KEYS...: keys to the focused window.
key() { xdotool key --delay 80 "$@"; sleep 0.3; }

# shot NAME: the screen, kept beside the build for a look after a failure.
shot() { import -window root "$build/wine-$case_name-$1.png" 2>/dev/null; }

# visible_windows: the ids of the visible windows, sorted.
visible_windows() { xdotool search --onlyvisible --class '.' 2>/dev/null | sort; }

# open_dialog X Y: clicks X,Y and waits (30 s at most) until a window shows that was not there
# before, then lets it settle; its id goes to $dialog. Keys typed before would go elsewhere.
open_dialog() {
  local before
  before=$(visible_windows)
  click "$1" "$2"
  dialog=
  for _ in $(seq 150); do
    dialog=$(comm -13 <(echo "$before") <(visible_windows) | tail -n 1)
    [ -n "$dialog" ] && { sleep 1; return 0; }
    sleep 0.2
  done
  return 1
}

# dialog_closes: waits (30 s at most) until the window $dialog is gone.
dialog_closes() {
  for _ in $(seq 150); do
    visible_windows | grep -qx "$dialog" || { sleep 0.5; return 0; }
    sleep 0.2
  done
  return 1
}

# expect_bytes WHAT EXPECTED: the far end read exactly EXPECTED (cp1250 on the line).
expect_bytes() {
  local got
  got=$(iconv -f cp1250 -t utf-8 <"$tmp/line.bytes")
  if [ "$got" = "$2" ]; then pass "$1"
  else fail "$1: far end read '$got', expected '$2'"; fi
}

# packet_of [FILE]: the settings packet of FILE (of the defaults without one).
# Types `text` into the focused window. xdotool binds a character the keyboard map lacks to a
# spare key for its keystroke and unbinds it after; Wine reads the map anew when told it
# changed, so such a character is held down long enough for Wine to read it while bound (typed
# quickly, a loaded machine lost the "ő" of a file name).
type_text() {
  local LC_ALL=C.UTF-8
  local text=$1 plain="" c i
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    if [[ $c == [[:ascii:]] ]]; then plain+=$c; continue; fi
    [ -z "$plain" ] || xdotool type --delay 30 "$plain"
    plain=""
    xdotool type --delay 800 "$c"
    sleep 0.3
  done
  [ -z "$plain" ] || xdotool type --delay 30 "$plain"
}

packet_of() { "$run" "$cli" packet "$@" | tr -d '\r'; }

case $case_name in
title)
  for program in "$led" "$clock"; do
    name=$(basename "$program" .exe)
    help=$("$run" "$program" --help 2>&1 | tr -d '\r')
    rc=$?
    if [ $rc -eq 0 ] && grep -q "^Usage: $name" <<<"$help"; then pass "$name.exe --help answers on the terminal"
    else fail "$name.exe --help: rc $rc, '$help'"; fi
  done
  if start "$led" LX40Set; then pass "LX40LED.exe shows its window \"LX40Set\""
  else fail "LX40LED.exe: no window \"LX40Set\" within 60 s: $(cat "$tmp/program.out")"; fi
  stop
  if start "$clock" LX40Time; then pass "LX40Time.exe shows its window \"LX40Time\""
  else fail "LX40Time.exe: no window \"LX40Time\" within 60 s: $(cat "$tmp/program.out")"; fi
  stop
  if start "$build/src/displayapp/lx40-display.exe" "LX40 kijelző" --port COM3; then
    pass "lx40-display.exe shows its window \"LX40 kijelző\""
  else fail "lx40-display.exe: no window \"LX40 kijelző\" within 60 s: $(cat "$tmp/program.out")"; fi
  ;;
upload)
  example=$fixtures/lx4/example.lx4
  packet=$(packet_of "$example")
  [ -n "$packet" ] && [ "$packet" != "$(packet_of)" ] || fail "the example's packet differs from the defaults'"
  # The title names the open file.
  start "$led" "example.lx4 - LX40Set" "$(windows_path "$example")" || { fail "no window"; exit 1; }
  sleep 2
  far_start line
  click 600 400
  key F9
  far_settle line
  expect_bytes "F9 uploads the settings file given on the command line" "<>$packet"
  far_start line
  click 90 474  # the tree's "Feltöltés a kijelzőre"
  click 538 206 # "Feltöltés [F9] !"
  far_settle line
  expect_bytes "the upload button sends the settings packet" "<>$packet"
  far_start line
  click 366 206 # "Kijelzőteszt"
  far_settle line
  expect_bytes "the display test button sends the test packet" "<><,<<>"
  shot upload
  ;;
clock)
  # The window shows the time of its start and takes the clock again every 5 s: any minute from
  # its start to the end of the upload is right.
  started=$(date +%-H,%M)
  start "$clock" LX40Time || { fail "no window"; exit 1; }
  sleep 2
  far_start line
  before=$(date +%-H,%M)
  click 508 37 # "Feltöltés"
  far_settle line
  after=$(date +%-H,%M)
  got=$(cat "$tmp/line.bytes")
  case $got in
  "<,H,$started,>" | "<,H,$before,>" | "<,H,$after,>") pass "LX40Time.exe sends the clock packet" ;;
  *) fail "LX40Time.exe: far end read '$got', expected '<,H,$after,>'" ;;
  esac
  ;;
dialogs)
  example=$fixtures/lx4/example.lx4
  packet=$(packet_of "$example")
  saved=$tmp/saved.lx4
  start "$led" LX40Set || { fail "no window"; exit 1; }
  sleep 2
  # "Megnyitás": the example file through the open dialog; F9 then sends its settings.
  open_dialog 331 550 || { shot dialogs; fail "no open dialog within 30 s"; exit 1; }
  type_text "$(windows_path "$example")"
  key Return
  dialog_closes || { shot dialogs; fail "the open dialog stayed"; exit 1; }
  far_start line
  click 600 400
  key F9
  far_settle line
  expect_bytes "a file opened through the dialog is what F9 sends" "<>$packet"
  # "Mentés": the settings shown go to a new file through the save dialog.
  open_dialog 405 550 || { shot dialogs; fail "no save dialog within 30 s"; exit 1; }
  type_text "$(windows_path "$tmp")\\saved.lx4"
  key Return
  dialog_closes || { shot dialogs; fail "the save dialog stayed"; exit 1; }
  for _ in $(seq 50); do [ -s "$saved" ] && break; sleep 0.2; done
  if [ -f "$saved" ] && [ "$(packet_of "$saved")" = "$packet" ]; then pass "the save dialog writes the shown settings"
  else shot dialogs; fail "save dialog: $(ls "$tmp") $( [ -f "$saved" ] && packet_of "$saved")"; fi
  ;;
toolfile)
  # A program folder that takes no new file (as Program Files for a normal user; here an
  # immutable folder, since Wine gives every program full rights): the window's place is kept
  # in the user's own folder.
  unset LX40LED_INI
  folder=$tmp/program
  mkdir -p "$folder"
  cp "$led" "$folder/"
  chattr +i "$folder" 2>/dev/null || { echo "skipped: no immutable folders here"; exit 0; }
  trap 'chattr -i "$folder"; cleanup' EXIT
  user_ini="$prefix/drive_c/users/$(id -un)/AppData/Local/lx40led/lx40led.ini"
  rm -f "$user_ini"
  start "$folder/LX40LED.exe" LX40Set || { fail "no window"; exit 1; }
  sleep 2
  click 955 28 # the title bar's close button
  WINEPREFIX=$prefix wineserver -w
  if grep -q 'lxform=' "$user_ini" 2>/dev/null; then pass "the window's place went to %LOCALAPPDATA%\\lx40led"
  else fail "no place in $user_ini"; fi
  rm -f "$user_ini"
  ;;
programfiles)
  # A copy under Program Files, which Wine lets every program write (Windows lets a program
  # started elevated write there, as the installer's finish page did): the lx40led.ini such a
  # start left beside it is not used, the window's place goes to %LOCALAPPDATA%\lx40led.
  unset LX40LED_INI
  folder="$prefix/drive_c/Program Files/LX40 probe"
  rm -rf "$folder"
  trap 'rm -rf "$folder"; cleanup' EXIT
  mkdir -p "$folder"
  cp "$led" "$folder/"
  printf '[FormPos]\r\nlxform=981;605;1;1\r\n' >"$folder/lx40led.ini"
  cp "$folder/lx40led.ini" "$tmp/stale.ini"
  user_ini="$prefix/drive_c/users/$(id -un)/AppData/Local/lx40led/lx40led.ini"
  rm -f "$user_ini"
  start "$folder/LX40LED.exe" LX40Set || { fail "no window"; exit 1; }
  sleep 2
  click 955 28 # the title bar's close button
  timeout 60 env WINEPREFIX="$prefix" wineserver -w
  if grep -q 'lxform=' "$user_ini" 2>/dev/null && cmp -s "$folder/lx40led.ini" "$tmp/stale.ini"; then
    pass "under Program Files the window's place went to %LOCALAPPDATA%\\lx40led, the stale file stayed"
  else fail "Program Files: user file '$(cat "$user_ini" 2>/dev/null)', beside '$(cat "$folder/lx40led.ini")'"; fi
  rm -f "$user_ini"
  ;;
accented)
  # A Hungarian user's paths: a settings file in C:\users\Kovács\Dokumentumok\Mérlegek given
  # on the command line (as a double click gives it), saved under a new accented name through
  # the save dialog, and the program in a folder "LX40 eszközök" keeping its own file there.
  kovacs_folder "$fixtures/lx4/example.lx4"
  packet=$(packet_of "$fixtures/lx4/example.lx4")
  start "$led" "Győr-mérleg.lx4 - LX40Set" "$win\\Győr-mérleg.lx4" || { fail "no window"; exit 1; }
  sleep 2
  far_start line
  click 600 400
  key F9
  far_settle line
  expect_bytes "F9 uploads Győr-mérleg.lx4 given on the command line" "<>$packet"
  open_dialog 405 550 || { shot accented; fail "no save dialog within 30 s"; exit 1; }
  type_text "$win\\mérleg-ő.lx4"
  key Return
  dialog_closes || { shot accented; fail "the save dialog stayed"; exit 1; }
  for _ in $(seq 50); do [ -s "$folder/mérleg-ő.lx4" ] && break; sleep 0.2; done
  if [ -f "$folder/mérleg-ő.lx4" ] && [ "$(packet_of "$folder/mérleg-ő.lx4")" = "$packet" ]; then
    pass "the save dialog writes mérleg-ő.lx4"
  else shot accented; fail "save as mérleg-ő.lx4: $(ls "$folder" | tr '\n' ' ')"; fi
  stop

  unset LX40LED_INI
  tools="$home/Asztal/LX40 eszközök"
  mkdir -p "$tools"
  cp "$led" "$tools/"
  start "$tools/LX40LED.exe" LX40Set || { fail "no window from LX40 eszközök"; exit 1; }
  sleep 2
  click 955 28 # the title bar's close button
  WINEPREFIX=$prefix wineserver -w
  if grep -q 'lxform=' "$tools/lx40led.ini" 2>/dev/null; then pass "the tool settings file is kept in LX40 eszközök"
  else fail "no lx40led.ini with the window's place in $tools: $(ls "$tools" | tr '\n' ' ')"; fi
  ;;
*)
  echo "unknown case $case_name"; exit 2 ;;
esac
stop
exit $((failures > 0))
