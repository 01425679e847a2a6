#!/bin/bash
# Measures the peak memory of `lx40 monitor --pty --json` while noise is written into its pseudo
# terminal as fast as the terminal takes it. Usage: bench/monitor_flood.sh [LX40] [MEGABYTES]
# [READER], READER "fast" (output to /dev/null) or "slow" (output read 64 KiB a second).
# Prints the bytes sent and the monitor's maximum resident set size; nothing is asserted.
set -eu
lx40=${1:-build/src/cli/lx40}
megabytes=${2:-200}
reader=${3:-fast}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sink() {
    if [ "$reader" = slow ]; then
        python3 -c 'import sys, time
while sys.stdin.buffer.read1(65536):
    time.sleep(1)'
    else
        cat >/dev/null
    fi
}
/usr/bin/time -f '%M' -o "$work/rss" "$lx40" monitor --pty --json > >(tee "$work/first" | sink) &
timer=$!
for _ in $(seq 100); do [ -s "$work/first" ] && break; sleep 0.1; done
pty=$(head -1 "$work/first" | sed -n 's/.*"port": "\([^"]*\)".*/\1/p')
python3 - "$pty" "$megabytes" <<'PY'
import os, sys, select
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_NOCTTY | os.O_NONBLOCK)
noise, left = b"x" * 65536, int(sys.argv[2]) << 20
while left > 0:
    select.select([], [fd], [], 5)
    try:
        left -= os.write(fd, noise[:min(left, len(noise))])
    except BlockingIOError:
        pass
os.close(fd)
PY
sleep 1
pkill -TERM -P "$timer" || true # the monitor, the only child of time
wait "$timer" || true
echo "sent ${megabytes} MiB, reader ${reader}: max resident $(cat "$work/rss") KiB"
