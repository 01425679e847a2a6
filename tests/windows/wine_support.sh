# Shared by the Wine tests (sourced): a temporary folder removed at exit, socat pairs of pseudo
# terminals, COM links of the project's Wine prefix to them, a native reader of the far end and,
# for window tests, a private Xvfb. No COM link ever points anywhere but at a pair made here.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
run="$here/scripts/wine-run.sh"
prefix=${LX40_WINEPREFIX:-$here/build-windows/wineprefix}
tmp=$(mktemp -d)
pids=()
links=()
spooled=""
failures=0
spool='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Ports'

cleanup() {
  [ -n "${LX40_WINE_DISPLAY:-}" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null
  [ -n "$spooled" ] && "$run" reg delete "$spool" /v "$spooled" /f >/dev/null 2>&1
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for l in "${links[@]}"; do rm -f "$l"; done
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# pty_pair NAME: a socat pair; $tmp/NAME.near is the end Windows opens, $tmp/NAME.far ours.
pty_pair() {
  socat pty,raw,echo=0,ignoreeof,link="$tmp/$1.near" pty,raw,echo=0,ignoreeof,link="$tmp/$1.far" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 50); do [ -e "$tmp/$1.far" ] && [ -e "$tmp/$1.near" ] && return 0; sleep 0.1; done
  echo "socat made no pseudo terminals"; exit 1
}

# com_link N NAME: COMn of the prefix opens the near end of the pair NAME.
com_link() {
  local link="$prefix/dosdevices/com$1"
  ln -sfn "$(readlink -f "$tmp/$2.near")" "$link"
  links+=("$link")
}

# far_start NAME: reads the far end of NAME into $tmp/NAME.bytes from now on.
far_start() {
  : >"$tmp/$1.bytes"
  cat "$tmp/$1.far" >>"$tmp/$1.bytes" &
  eval "reader_$1=$!"
  pids+=($!)
}

# far_settle NAME [SECONDS]: waits until bytes have come and nothing more came for 0.5 s (at most
# SECONDS, default 15), then stops reading.
far_settle() {
  local name=$1 limit=${2:-15} size=-1 now
  for _ in $(seq $((limit * 5))); do
    sleep 0.2
    now=$(stat -c %s "$tmp/$name.bytes")
    if [ "$now" -gt 0 ] && [ "$now" = "$size" ]; then
      sleep 0.3
      [ "$(stat -c %s "$tmp/$name.bytes")" = "$now" ] && break
    fi
    size=$now
  done
  eval "kill \$reader_$name" 2>/dev/null
}

# far_read NAME CMD...: runs CMD while the far end of NAME is read; the bytes go to
# $tmp/NAME.bytes, the exit code to $tmp/NAME.rc.
far_read() {
  local name=$1; shift
  far_start "$name"
  "$@" >"$tmp/$name.out" 2>"$tmp/$name.err"
  echo $? >"$tmp/$name.rc"
  far_settle "$name" 6
}

# start_xvfb: a private X display for Wine's windows; exports LX40_WINE_DISPLAY and DISPLAY.
# A Wine server still running from a headless program would put the windows on no display: it
# is ended first (the Wine tests run one at a time).
start_xvfb() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
  WINEPREFIX=$prefix wineserver -w 2>/dev/null
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  [ -s "$tmp/display" ] || { echo "Xvfb did not start"; exit 1; }
  export LX40_WINE_DISPLAY=":$(cat "$tmp/display")"
  export DISPLAY=$LX40_WINE_DISPLAY
}

# window_session N: what a window program sees: COMn is its only port (named in the print
# spooler's port list, removed again at exit) and leads to the pair "line"; the settings tool's
# own file lies in $tmp; its windows go to a private Xvfb.
window_session() {
  pty_pair line
  com_link "$1" line
  spooled="COM$1:"
  "$run" reg add "$spool" /v "$spooled" /d "9600,n,8,1" /f >/dev/null
  export LX40LED_INI
  LX40LED_INI=$(windows_path "$tmp")'\lx40led.ini'
  start_xvfb
}

# windows_path PATH: the path as Wine's programs see it (drive Z: is the root).
# A Hungarian user's folder in the prefix: sets home, folder (Unix paths) and win (the same
# folder as Windows names it), and puts the settings file FIXTURE there as Győr-mérleg.lx4; the
# user's tree goes at exit.
kovacs_folder() {
  home="$prefix/drive_c/users/Kovács"
  folder="$home/Dokumentumok/Mérlegek"
  win='C:\users\Kovács\Dokumentumok\Mérlegek'
  rm -rf "$home"
  trap 'rm -rf "$home"; cleanup' EXIT
  mkdir -p "$folder"
  cp "$1" "$folder/Győr-mérleg.lx4"
}
windows_path() { echo "Z:$(readlink -f "$1" | tr / '\\')"; }
