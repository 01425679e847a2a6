#!/usr/bin/env bash
# lx40.exe under Wine with a Hungarian user's paths: a settings file "Győr-mérleg.lx4" in
# C:\users\Kovács\Dokumentumok\Mérlegek, named on the command line. Every case reads or writes
# the file of that very name (checked from outside Wine), takes accented values and shows
# accented paths as UTF-8; the upload's bytes are read at the far end of a pseudo terminal.
# Usage: wine_paths_test.sh LX40_EXE FIXTURES_DIR
set -uo pipefail
exe=$1
fixtures=$2
source "$(dirname "$0")/wine_support.sh"

"$run" cmd /c exit 0 >/dev/null 2>&1 || { echo "cannot start Wine"; exit 1; }

kovacs_folder "$fixtures/lx4/example.lx4"
cp "$fixtures/lx4/example.lx4" "$tmp/plain.lx4"

lx40() { "$run" "$exe" "$@" 2>"$tmp/err" | tr -d '\r'; return "${PIPESTATUS[0]}"; }
names() { (cd "$folder" && ls -1 | LC_ALL=C sort | tr '\n' ' '); }

# show: the accented path opens the file it names.
got=$(lx40 show "$win\\Győr-mérleg.lx4"); rc=$?
want=$(lx40 show "$(windows_path "$tmp/plain.lx4")")
if [ $rc -eq 0 ] && [ -n "$want" ] && [ "$got" = "$want" ]; then pass "show reads Győr-mérleg.lx4"
else fail "show: rc $rc, '$got' / '$want' $(cat "$tmp/err")"; fi

# set: an accented value goes into that file (cp1250 on disk), no other file appears.
lx40 set "$win\\Győr-mérleg.lx4" nev=Pécs 'comment=ő és ű'; rc=$?
if [ $rc -eq 0 ] && iconv -f cp1250 -t utf-8 <"$folder/Győr-mérleg.lx4" | grep -qx $'nev=Pécs\r' &&
  iconv -f cp1250 -t utf-8 <"$folder/Győr-mérleg.lx4" | grep -qx $'comment=ő és ű\r' &&
  [ "$(names)" = "Győr-mérleg.lx4 " ]; then pass "set nev=Pécs writes Győr-mérleg.lx4"
else fail "set: rc $rc, files: $(names) $(cat "$tmp/err")"; fi
if lx40 show "$win\\Győr-mérleg.lx4" | grep -qx 'nev=Pécs'; then pass "show gives nev=Pécs back in UTF-8"
else fail "show after set: $(lx40 show "$win\\Győr-mérleg.lx4") $(cat "$tmp/err")"; fi

# set on a new file: created under the name given.
lx40 set "$win\\mérleg-ő.lx4" nev=Sopron; rc=$?
if [ $rc -eq 0 ] && [ "$(names)" = "Győr-mérleg.lx4 mérleg-ő.lx4 " ]; then pass "set creates mérleg-ő.lx4"
else fail "set on a new file: rc $rc, files: $(names) $(cat "$tmp/err")"; fi

# upload: the accented file's packet reaches the far end byte for byte.
pty_pair a
com_link 5 a
cp "$folder/Győr-mérleg.lx4" "$tmp/plain.lx4"
packet=$(lx40 packet "$(windows_path "$tmp/plain.lx4")")
far_read a "$run" "$exe" upload "$win\\Győr-mérleg.lx4" --port COM5 --new
got=$(iconv -f cp1250 -t utf-8 <"$tmp/a.bytes")
if [ "$(cat "$tmp/a.rc")" = 0 ] && [ "$got" = "<>$packet" ]; then
  pass "upload of Győr-mérleg.lx4 through COM5"
else fail "upload: rc $(cat "$tmp/a.rc"), far end '$got', packet '$packet' $(cat "$tmp/a.err")"; fi

# A missing file: refused, naming the path as given, in UTF-8.
lx40 show "$win\\Szeged\\új.lx4" >/dev/null; rc=$?
if [ $rc -ne 0 ] && grep -qF 'Mérlegek\Szeged\új.lx4' "$tmp/err"; then pass "a missing file is named in UTF-8"
else fail "missing file: rc $rc, '$(cat "$tmp/err")'"; fi

exit $((failures > 0))
