#!/usr/bin/env bash
# lx40.exe under Wine on COM ports whose dosdevices links point at pseudo terminals made here
# (socat pairs); the far end of each pair is read natively. Also the port list the Wine prefix
# gives through the registry's serial service and the print spooler's port list.
# Usage: wine_serial_test.sh LX40_EXE FIXTURES_DIR
set -uo pipefail
exe=$1
fixtures=$2
source "$(dirname "$0")/wine_support.sh"

"$run" cmd /c exit 0 >/dev/null 2>&1 || { echo "cannot start Wine"; exit 1; }

# The prefix has no COM port but the links made here.
others=$(find "$prefix/dosdevices" -maxdepth 1 \( -name 'com*' -o -name 'lpt*' \) -printf '%f -> %l\n' |
  grep -v -- '-> /dev/pts/' || true)
[ -z "$others" ] && pass "no serial link but pseudo terminals" || fail "foreign links: $others"

pty_pair a
pty_pair b
com_link 5 a
com_link 12 b

# Upload of a settings file: "<>" and then the settings packet, as the packet command shows it.
far_read a "$run" "$exe" upload "$fixtures/lx4/example.lx4" --port COM5 --new
packet=$("$run" "$exe" packet "$fixtures/lx4/example.lx4" | tr -d '\r')
got=$(iconv -f cp1250 -t utf-8 <"$tmp/a.bytes")
if [ "$(cat "$tmp/a.rc")" = 0 ] && [ "$got" = "<>$packet" ]; then pass "upload through COM5"
else fail "upload through COM5: rc $(cat "$tmp/a.rc"), far end read '$got', packet '$packet' $(cat "$tmp/a.err")"; fi

# Display test through a port above COM9, which opens as \\.\COM12.
far_read b "$run" "$exe" test --port COM12
if [ "$(cat "$tmp/b.rc")" = 0 ] && [ "$(cat "$tmp/b.bytes")" = "<><,<<>" ]; then pass "display test through COM12"
else fail "display test through COM12: rc $(cat "$tmp/b.rc"), far end read '$(cat "$tmp/b.bytes")' $(cat "$tmp/b.err")"; fi

# A port the prefix does not have: the command fails and names the port and the reason.
"$run" "$exe" test --port COM9 >"$tmp/none.out" 2>"$tmp/none.err"
rc=$?
if [ $rc -ne 0 ] && grep -q 'COM9' "$tmp/none.err" && grep -qi 'no such port' "$tmp/none.err"; then pass "missing COM9 refused"
else fail "missing COM9: rc $rc, $(cat "$tmp/none.err")"; fi

# The analyser on a scale that never pauses (the far end written without a break): it ends
# within its bound all the same. The guard only keeps a hang from stopping the suite.
pty_pair c
com_link 7 c
yes '  12.345 kg' >"$tmp/c.far" 2>/dev/null &
pids+=($!)
timeout 120 "$run" "$exe" analyse --port COM7 --seconds 5 >"$tmp/flood.out" 2>"$tmp/flood.err"
rc=$?
if [ $rc -ne 124 ] && [ $rc -ne 137 ]; then pass "analyse on a line that never pauses ends (status $rc)"
else fail "analyse on a line that never pauses still ran after 120 s"; fi

# Port lists. The spooler's list names COM5 and COM12; without ports of the serial service it
# is what the list shows.
service='HKLM\System\CurrentControlSet\Services\Serial'
device='HKLM\System\CurrentControlSet\Enum\LX40TEST\PTY\5'
"$run" reg delete "$service" /f >/dev/null 2>&1
"$run" reg delete 'HKLM\System\CurrentControlSet\Enum\LX40TEST' /f >/dev/null 2>&1
"$run" reg add "$spool" /v COM5: /d "9600,n,8,1" /f >/dev/null
"$run" reg add "$spool" /v COM12: /d "9600,n,8,1" /f >/dev/null
list=$("$run" "$exe" ports | tr -d '\r')
named=$("$run" "$exe" ports --names | tr -d '\r')
if [ "$list" = $'COM5\nCOM12' ] && [ "$(echo "$named" | head -1 | cut -c1-9)" = "COM5 - Lo" ]; then pass "spooler port list"
else fail "spooler port list: '$list' / '$named'"; fi

# The serial service's device list names COM5 with its friendly name; on the NT family the
# spooler is then not asked, so COM12 is not listed.
"$run" reg add "$service\\Enum" /v Count /t REG_DWORD /d 1 /f >/dev/null
"$run" reg add "$service\\Enum" /v 0 /d 'LX40TEST\PTY\5' /f >/dev/null
"$run" reg add "$device\\Device Parameters" /v PortName /d COM5 /f >/dev/null
"$run" reg add "$device" /v FriendlyName /d "Pseudo terminal (COM5)" /f >/dev/null
named=$("$run" "$exe" ports --names | tr -d '\r')
if [ "$named" = "COM5 - Pseudo terminal (COM5)" ]; then pass "serial service port list"
else fail "serial service port list: '$named'"; fi
"$run" reg delete "$service" /f >/dev/null 2>&1
"$run" reg delete 'HKLM\System\CurrentControlSet\Enum\LX40TEST' /f >/dev/null 2>&1
"$run" reg delete "$spool" /v COM5: /f >/dev/null 2>&1
"$run" reg delete "$spool" /v COM12: /f >/dev/null 2>&1

exit $((failures > 0))
