#!/usr/bin/env bash
# with_pty.sh N PROGRAM [ARGS...]: runs a Windows test program under Wine with COMn of the prefix
# linked to one end of a fresh pseudo-terminal pair (socat). The program finds the port in
# LX40_WINE_COM and the other end, as a Windows path, in LX40_WINE_FAR.
set -euo pipefail
n=$1; shift
here=$(cd "$(dirname "$0")/../.." && pwd)
prefix=${LX40_WINEPREFIX:-$here/build-windows/wineprefix}
tmp=$(mktemp -d)
socat pty,raw,echo=0,ignoreeof,link="$tmp/near" pty,raw,echo=0,ignoreeof,link="$tmp/far" 2>/dev/null &
pid=$!
link="$prefix/dosdevices/com$n"
trap 'kill $pid 2>/dev/null; rm -f "$link"; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -e "$tmp/near" ] && [ -e "$tmp/far" ] && break; sleep 0.1; done
"$here/scripts/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1 # the prefix exists before the link
ln -sfn "$(readlink -f "$tmp/near")" "$link"
export LX40_WINE_COM="COM$n"
export LX40_WINE_FAR="Z:$(readlink -f "$tmp/far" | tr / '\\')"
"$here/scripts/wine-run.sh" "$@"
