#!/bin/sh
# Installs what is missing (Debian 12 packages, as root or through sudo), builds, and starts
# the settings tool LX40LED. Arguments go to the program (a settings file to open).
set -e
cd "$(dirname "$0")"
bash scripts/install-deps.sh
exec make --no-print-directory run ARGS="$*"
