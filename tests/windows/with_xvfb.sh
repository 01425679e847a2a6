#!/usr/bin/env bash
# with_xvfb.sh QTEST_PROGRAM [ARGS...]: runs a QtTest program for Windows under Wine with its
# windows on a private Xvfb, and prints its log (written to a file: a console program's standard
# output does not always reach a pipe under Wine). No COM link of the prefix points anywhere but
# at a pseudo terminal (scripts/wine-run.sh).
set -uo pipefail
source "$(dirname "$0")/wine_support.sh"
start_xvfb
"$run" "$@" -o "$(windows_path "$tmp")\\log.txt,txt"
rc=$?
cat "$tmp/log.txt" 2>/dev/null || echo "no test log was written"
exit $rc
