#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, headless, in the build's own prefix
# (build-windows/wineprefix unless LX40_WINEPREFIX says otherwise). The prefix is made once
# (about 15 s) and kept.
# Wine's device manager is kept off, so that Wine never maps COM ports to the machine's serial
# devices: the only COM ports are the dosdevices links a test makes to its pseudo terminals,
# and any other com/lpt link is removed before the program starts.
# The DLLs the build's programs load (Qt's, the compiler's runtime) are found through WINEPATH,
# from the folders the build that holds the prefix lists in its wine-dll-path
# (cmake/WindowsRuntime.cmake); LX40_WINE_INSTALLED=1 leaves them out, so that an installed
# program finds only what its installer put beside it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${LX40_WINEPREFIX:-$here/build-windows/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mountmgr.sys=d;mscoree=d;mshtml=d;winemenubuilder.exe=d"
# Headless unless LX40_WINE_DISPLAY names an X display (the window tests' private Xvfb).
export DISPLAY=${LX40_WINE_DISPLAY:-}
unset WAYLAND_DISPLAY
dll_path=$(dirname "$WINEPREFIX")/wine-dll-path
if [ "${LX40_WINE_INSTALLED:-0}" != 1 ] && [ -f "$dll_path" ]; then
  export WINEPATH=$(<"$dll_path")
else
  unset WINEPATH
fi

if [ ! -f "$WINEPREFIX/.lx40-ready" ]; then
  mkdir -p "$WINEPREFIX"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.lx40-ready" ]; then
    wineboot -i >/dev/null 2>&1
    # The spooler's default list names COM1-COM4 without any device behind them.
    for n in 1 2 3 4; do
      wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Ports' /v "COM$n:" /f \
        >/dev/null 2>&1 || true
    done
    wineserver -w
    touch "$WINEPREFIX/.lx40-ready"
  fi
  flock -u 9
fi

# Serial and parallel links: only those to pseudo terminals may stay.
for link in "$WINEPREFIX"/dosdevices/com* "$WINEPREFIX"/dosdevices/lpt*; do
  [ -L "$link" ] || [ -e "$link" ] || continue
  case "$(readlink "$link")" in
    /dev/pts/*) ;;
    *) rm -f "$link" ;;
  esac
done

exec wine "$@"
