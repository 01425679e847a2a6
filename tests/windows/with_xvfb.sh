#!/usr/bin/env bash
# with_xvfb.sh PROGRAM [ARGS...]: runs a Windows program under Wine with its windows on a private
# Xvfb; no COM link of the prefix points anywhere but at a pseudo terminal (scripts/wine-run.sh).
set -uo pipefail
source "$(dirname "$0")/wine_support.sh"
start_xvfb
"$run" "$@"
