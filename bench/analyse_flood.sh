#!/bin/bash
# Measures the peak memory of `lx40 analyse` while random bytes are written into the pseudo
# terminal it listens on as fast as the terminal takes them, until the analysis ends (it ends
# within --seconds however the line goes). Usage: bench/analyse_flood.sh [LX40] [SECONDS]
# Prints the bytes sent, the analysis' status and its maximum resident set size; nothing is
# asserted.
set -eu
lx40=${1:-build/src/cli/lx40}
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$lx40" "$seconds" "$work" <<'PY'
import os, select, subprocess, sys
lx40, seconds, work = sys.argv[1:4]
master, slave = os.openpty()
path = os.ttyname(slave)
os.close(slave)
os.set_blocking(master, False)
child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", work + "/rss", lx40, "analyse",
                          "--port", path, "--seconds", seconds],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
noise, sent = os.urandom(65536), 0
while child.poll() is None:
    _, ready, _ = select.select([], [master], [], 0.2)
    try:
        # What the listener does not read between its listens is dropped, so the terminal
        # keeps taking bytes.
        r, _, _ = select.select([master], [], [], 0)
        if r:
            os.read(master, 65536)
        if ready:
            sent += os.write(master, noise)
    except (BlockingIOError, OSError):
        pass
rss = open(work + "/rss").read().split()[-1]  # time's last line; a status line may come first
print(f"sent {sent / 2**20:.1f} MiB in the analysis of {seconds} s, status {child.returncode}: "
      f"max resident {rss} KiB")
PY
