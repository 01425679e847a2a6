#!/usr/bin/env bash
# The installer under Wine: a silent install (/S) puts the programs, the user guide beside them,
# the Start-menu entries and the .lx4 file type in place; the installed LX40LED.exe shows its
# window; a silent uninstall takes away all of it. The portable .zip holds the same programs and
# guide. Qt is shipped as its DLLs beside the window programs (which a user may replace), with
# the compiler's runtime DLLs, the licence texts and the third-party notice; lx40.exe runs alone.
# The installed and unzipped programs start without the build's DLL folders (LX40_WINE_INSTALLED),
# so a file the packaging forgot shows.
# Usage: wine_installer_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1
version=$2
source "$(dirname "$0")/wine_support.sh"

setup="$build/lx40-setup-$version.exe"
zip="$build/lx40-$version-windows-x64.zip"
[ -f "$setup" ] || { echo "no installer $setup (make windows-installer)"; exit 1; }
"$run" cmd /c exit 0 >/dev/null 2>&1 || { echo "cannot start Wine"; exit 1; }

drive_c="$prefix/drive_c"
dir="$drive_c/Program Files/LX40"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/LX40"
programs=(LX40LED.exe LX40Time.exe lx40-display.exe lx40.exe)
reg_default() { "$run" reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p'; }

# The guide as the build made it (guide/<language>/index.html and the pictures they show).
guide_files=()
for lang in hu en; do
  page="$build/guide/$lang/index.html"
  [ -f "$page" ] || { fail "the build made no guide $page"; continue; }
  guide_files+=("guide/$lang/index.html")
  for picture in $(grep -o 'src="\.\./images/[^"]*"' "$page" | sed 's|src="\.\./||; s|"$||'); do
    guide_files+=("guide/$picture")
  done
done
mapfile -t guide_files < <(printf '%s\n' "${guide_files[@]}" | sort -u)
[ "${#guide_files[@]}" -gt 2 ] && pass "the guide's pages show pictures" ||
  fail "guide files: ${guide_files[*]}"

# What goes beside the programs, in the installation and in the zip.
runtime=(Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll
  styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
licenses=(licenses/LGPL-3.0-only.txt licenses/GPL-3.0-only.txt licenses/qt6-base-copyright.txt
  licenses/qt6-base-source.txt licenses/gcc-mingw-w64-base-copyright.txt
  licenses/mingw-w64-common-copyright.txt)

# The zip: the same four programs, what they load, the licences, the README, the notice and the
# guide (no other file).
unzip -Z1 "$zip" 2>/dev/null | sort >"$tmp/zip.list"
expected=$(printf '%s\n' LX40LED.exe LX40Time.exe README.txt THIRD-PARTY.txt lx40-display.exe \
  lx40.exe "${runtime[@]}" "${licenses[@]}" | sort | tr '\n' ' ')
[ "$(grep -v '^guide/' "$tmp/zip.list" | tr '\n' ' ')" = "$expected" ] &&
  pass "portable zip holds the programs, Qt's DLLs and the licences" ||
  fail "portable zip: $(grep -v '^guide/' "$tmp/zip.list" | tr '\n' ' ')"
missing=""
for f in "${guide_files[@]}"; do grep -qxF "$f" "$tmp/zip.list" || missing+=" $f"; done
[ -z "$missing" ] && pass "portable zip holds the guide and its pictures" ||
  fail "portable zip lacks:$missing"

# The window programs load Qt from its DLLs; lx40.exe loads no DLL but Windows' own.
for exe in "$build/src/settingsapp/LX40LED.exe" "$build/src/clockapp/LX40Time.exe" \
  "$build/src/displayapp/lx40-display.exe"; do
  x86_64-w64-mingw32-objdump -p "$exe" >"$tmp/imports"
  if grep -q 'DLL Name: Qt6Widgets.dll' "$tmp/imports" && grep -q 'DLL Name: Qt6Core.dll' "$tmp/imports"
  then pass "$(basename "$exe") loads Qt's DLLs"
  else fail "$(basename "$exe") does not load Qt from its DLLs"; fi
done
x86_64-w64-mingw32-objdump -p "$build/src/cli/lx40.exe" >"$tmp/imports"
if grep -qiE 'DLL Name: (Qt6|libstdc|libgcc|libwinpthread)' "$tmp/imports"
then fail "lx40.exe needs DLLs beside it: $(grep 'DLL Name' "$tmp/imports" | tr '\n' ' ')"
else pass "lx40.exe runs alone"; fi

# The zip unpacked into a folder of the user's: its settings tool starts with what the zip holds.
unpacked="$drive_c/users/$(id -un)/Desktop/LX40 eszközök"
rm -rf "$unpacked"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked"

# Every program and the installer carry version information (UTF-16 strings in their
# resources); the programs also their manifest (per-monitor DPI aware, long paths).
for exe in "$build/src/settingsapp/LX40LED.exe" "$build/src/clockapp/LX40Time.exe" \
  "$build/src/displayapp/lx40-display.exe" "$build/src/cli/lx40.exe" "$setup"; do
  name=$(basename "$exe")
  # Into a file first: under pipefail, grep -q leaving early would fail strings with SIGPIPE.
  strings -el -n 3 "$exe" >"$tmp/strings"
  if grep -qx 'FileVersion' "$tmp/strings" && grep -qx "$version" "$tmp/strings"; then
    pass "$name has version information $version"
  else fail "$name has no version information"; fi
  [ "$exe" = "$setup" ] && continue
  if grep -q 'PerMonitorV2' "$exe" && grep -q '<longPathAware' "$exe"; then pass "$name has its manifest"
  else fail "$name has no manifest"; fi
done

"$run" "$setup" /S >"$tmp/install.out" 2>&1
WINEPREFIX=$prefix wineserver -w
missing=""
for p in "${programs[@]}" Uninstall.exe; do [ -f "$dir/$p" ] || missing+=" $p"; done
[ -z "$missing" ] && pass "installed into Program Files\\LX40" || fail "not installed:$missing ($(cat "$tmp/install.out"))"
missing=""
for f in "${runtime[@]}" "${licenses[@]}" THIRD-PARTY.txt; do [ -f "$dir/$f" ] || missing+=" $f"; done
[ -z "$missing" ] && pass "Qt's DLLs, the runtime, the licences and the notice are installed" ||
  fail "not installed:$missing"
missing=""
for f in "${guide_files[@]}"; do cmp -s "$build/$f" "$dir/$f" || missing+=" $f"; done
[ -z "$missing" ] && pass "the guide is installed beside the programs" ||
  fail "guide not installed:$missing"
links=$(ls "$menu" 2>/dev/null | sort | tr '\n' ',')
[ "$links" = "Eltávolítás.lnk,LX40LED.lnk,LX40Time.lnk," ] &&
  pass "Start-menu entries" || fail "Start-menu entries: '$links'"
[ "$(reg_default 'HKLM\Software\Classes\.lx4')" = "LX40File" ] &&
  [ "$(reg_default 'HKLM\Software\Classes\LX40File\shell\open\command')" = '"C:\Program Files\LX40\LX40LED.exe" "%1"' ] &&
  pass ".lx4 file type registered" ||
  fail ".lx4 file type: '$(reg_default 'HKLM\Software\Classes\.lx4')' '$(reg_default 'HKLM\Software\Classes\LX40File\shell\open\command')'"

# The Apps entry names the publisher, the version, the size and where help is.
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\LX40'
reg_value() { "$run" reg query "$entry" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/.*$1[[:space:]]*REG_[A-Z_]*[[:space:]]*//p"; }
size=$(reg_value EstimatedSize)
if [ -n "$(reg_value Publisher)" ] && [ "$(reg_value DisplayVersion)" = "$version" ] &&
  [ -n "$(reg_value HelpLink)" ] && [ -n "$size" ] && [ $((size)) -gt 1000 ]; then
  pass "the Apps entry has publisher, version, size ($((size)) KiB) and help link"
else fail "Apps entry: publisher '$(reg_value Publisher)', version '$(reg_value DisplayVersion)', size '$size', help '$(reg_value HelpLink)'"; fi

# The installed settings tool starts (its only port is a pseudo terminal).
pty_pair line
com_link 5 line
start_xvfb
# shows_window LABEL WINDOWS_PATH: the program, started with only what lies beside it, shows its
# window.
shows_window() {
  LX40_WINE_INSTALLED=1 "$run" "$2" >"$tmp/led.out" 2>&1 &
  pids+=($!)
  if timeout 60 xdotool search --sync --onlyvisible --name '^LX40Set$' >/dev/null 2>&1; then
    pass "$1 LX40LED.exe shows its window"
  else fail "$1 LX40LED.exe: no window ($(cat "$tmp/led.out"))"; fi
}
shows_window unzipped "C:\\users\\$(id -un)\\Desktop\\LX40 eszközök\\LX40LED.exe"
WINEPREFIX=$prefix wineserver -k
sleep 0.5
rm -rf "$unpacked"
shows_window installed "C:\\Program Files\\LX40\\LX40LED.exe"
# Its Info page link writes the per-user type for this program, which the uninstaller removes too.
"$run" reg add 'HKCU\Software\Classes\.lx4' /ve /d LX40File /f >/dev/null
"$run" reg add 'HKCU\Software\Classes\LX40File\DefaultIcon' /ve /d 'C:\Program Files\LX40\LX40LED.exe' /f >/dev/null
# What the programs write for the user: the settings tool's own file in %LOCALAPPDATA% and
# Qt's file-dialog key (Qt's folder holds nothing else here), both removed by the uninstaller.
user_files="$drive_c/users/$(id -un)/AppData/Local/lx40led"
mkdir -p "$user_files"
printf '[FormPos]\r\nlxform=981;605;1;1\r\n' >"$user_files/lx40led.ini"
"$run" reg add 'HKCU\Software\QtProject\OrganizationDefaults\FileDialog' /v lastVisited /d 'file:///C:/' /f >/dev/null
WINEPREFIX=$prefix wineserver -k
sleep 0.5

"$run" "C:\\Program Files\\LX40\\Uninstall.exe" /S >"$tmp/uninstall.out" 2>&1
WINEPREFIX=$prefix wineserver -w
if [ -e "$dir/guide" ]; then fail "uninstall leaves the guide: $(cd "$dir/guide" && find . | tr '\n' ' ')"
else pass "uninstall removes the guide"; fi
left=""
[ -e "$dir" ] && left+=" $(cd "$dir" && ls | tr '\n' ' ')folder"
[ -e "$menu" ] && left+=" Start-menu folder"
[ -e "$user_files" ] && left+=" %LOCALAPPDATA%\\lx40led"
for key in 'HKLM\Software\Classes\.lx4' 'HKLM\Software\Classes\LX40File' 'HKLM\Software\LX40' \
  'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\LX40' \
  'HKCU\Software\Classes\.lx4' 'HKCU\Software\Classes\LX40File' 'HKCU\Software\QtProject'; do
  "$run" reg query "$key" >/dev/null 2>&1 && left+=" $key"
done
[ -z "$left" ] && pass "uninstall leaves nothing" || fail "left after uninstall:$left"

# Qt's folder holding another Qt program's settings: the uninstaller leaves it as it is.
"$run" "$setup" /S >"$tmp/install2.out" 2>&1
WINEPREFIX=$prefix wineserver -w
"$run" reg add 'HKCU\Software\QtProject\OrganizationDefaults\FileDialog' /v lastVisited /d 'file:///C:/' /f >/dev/null
"$run" reg add 'HKCU\Software\QtProject\Another' /v kept /d yes /f >/dev/null
"$run" "C:\\Program Files\\LX40\\Uninstall.exe" /S >"$tmp/uninstall2.out" 2>&1
WINEPREFIX=$prefix wineserver -w
if "$run" reg query 'HKCU\Software\QtProject\Another' /v kept >/dev/null 2>&1; then
  pass "another Qt program's settings stay"
else fail "the uninstaller removed another Qt program's settings"; fi
"$run" reg delete 'HKCU\Software\QtProject' /f >/dev/null 2>&1
exit $((failures > 0))
