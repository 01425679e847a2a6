#!/usr/bin/env bash
# Starts a built window program, or says plainly why it cannot show a window.
# usage: start-window.sh PROGRAM [ARG...]
set -euo pipefail
program=$1
shift
name=$(basename "$program")
if [ ! -x "$program" ]; then
  echo "$name was not built (the Qt 6 development packages are missing?); the command-line tool is build/src/cli/lx40." >&2
  exit 1
fi
# --help and --version are answered by the program itself on the terminal, display or not.
for arg in "$@"; do
  case $arg in
    --) break ;;
    --help|-h|--version) exec "$program" "$@" ;;
  esac
done
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
$name is a window program, and no display is available here (neither DISPLAY nor
WAYLAND_DISPLAY is set). Start it from a desktop session, or over SSH with X forwarding (ssh -X).
Without a screen, use the command-line tool on the same core:
  build/src/cli/lx40 --help
  build/src/cli/lx40 show FILE.lx4            # every setting of a settings file
  build/src/cli/lx40 upload FILE.lx4 --port COM1
MSG
  exit 1
fi
exec "$program" "$@"
