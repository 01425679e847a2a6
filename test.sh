#!/bin/sh
# Installs what is missing (Debian 12 packages, as root or through sudo), builds everything and
# runs every test: the main build, the sanitizer builds and the fuzz targets.
set -e
cd "$(dirname "$0")"
bash scripts/install-deps.sh
exec make --no-print-directory test
