#!/usr/bin/env bash
# Builds the Debian package of a build tree and checks it as a desktop would find it installed:
#   check_deb.sh BUILD_DIR
# The package is unpacked with dpkg -x into a scratch root. Checked: the control fields
# (computed dependencies, the changelog's version), every file in its place, a manual page for
# every program, the user guide in both languages with its pictures, desktop entries that name
# installed programs and icons, desktop-file-validate,
# appstreamcli validate, the manual pages through man's warnings, lx40 run from the package,
# and lintian without errors (its warnings are printed).
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 passed=0
ok() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
expect() { # expect DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then ok; else fail "$what"; fi
}

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack"
    exit 1
fi
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: no single package in ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
changelog_version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$(dirname "$0")/../../packaging/changelog")
expect "the package's version $version is the changelog's $changelog_version" \
    test "$version" = "$changelog_version"
depends=$(field Depends)
echo "depends: $depends"
for lib in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
    expect "Depends names $lib (computed from the programs)" grep -q "\b$lib\b" <<<"$depends"
done

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr
for f in bin/lx40 bin/LX40LED bin/LX40Time \
    share/applications/lx40led.desktop share/applications/lx40time.desktop \
    share/mime/packages/lx40led.xml share/bash-completion/completions/lx40 \
    share/doc/lx40/copyright share/doc/lx40/changelog.gz \
    share/icons/hicolor/scalable/apps/lx40led.svg share/icons/hicolor/48x48/apps/lx40led.png \
    share/icons/hicolor/128x128/apps/lx40led.png share/icons/hicolor/scalable/apps/lx40time.svg \
    share/icons/hicolor/48x48/apps/lx40time.png share/icons/hicolor/128x128/apps/lx40time.png \
    bin/lx40-display share/applications/lx40-display.desktop \
    share/icons/hicolor/scalable/apps/lx40-display.svg \
    share/icons/hicolor/48x48/apps/lx40-display.png share/icons/hicolor/128x128/apps/lx40-display.png; do
    expect "/usr/$f is in the package" test -f "$usr/$f"
done
expect "nothing outside /usr" test "$(ls "$root")" = usr

# Every program: executable, with its manual page, which man reads without a warning.
for program in "$usr"/bin/*; do
    name=$(basename "$program")
    expect "$name is executable" test -x "$program"
    page=$usr/share/man/man1/$name.1.gz
    if [[ -f $page ]]; then
        ok
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
        expect "man reads $name(1) without warnings: $warnings" test -z "$warnings"
    else
        fail "no manual page for $name"
    fi
done

# Desktop entries: valid, running an installed program, with an icon in the theme and their
# file types known.
for entry in "$usr"/share/applications/*.desktop; do
    name=$(basename "$entry")
    expect "desktop-file-validate $name" desktop-file-validate "$entry"
    exec=$(sed -n 's/^Exec=//p' "$entry")
    program=$(sed 's/^"\([^"]*\)".*/\1/; s/ .*//' <<<"$exec")
    expect "$name runs $program, which is in the package" test -x "$root$program"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    expect "$name's icon $icon is in the hicolor theme" \
        test -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg"
    for type in $(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' '); do
        expect "$name's file type $type is defined" \
            grep -q "type=\"$type\"" "$usr"/share/mime/packages/*.xml
    done
done

# AppStream metadata, each launching an entry of the package.
metainfo=("$usr"/share/metainfo/*.metainfo.xml)
expect "AppStream metadata is in the package" test -f "${metainfo[0]}"
for m in "${metainfo[@]}"; do
    expect "appstreamcli validate $(basename "$m")" appstreamcli validate --no-net "$m"
    id=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$m")
    expect "$(basename "$m") launches $id, which is in the package" \
        test -f "$usr/share/applications/$id"
done

# The user guide, in Hungarian and English: each page's pictures are in the package, and
# nothing it shows or links to lies outside it (it opens without a network).
for lang in hu en; do
    page=$usr/share/lx40/guide/$lang/index.html
    if [[ -f $page ]]; then
        ok
        expect "the $lang guide says its language" grep -q "<html lang=\"$lang\">" "$page"
        expect "the $lang guide has its chapters" test "$(grep -c '<h2 id=' "$page")" -ge 8
        pictures=$(grep -o '<img src="[^"]*"' "$page" | sed 's/<img src="//; s/"$//')
        expect "the $lang guide shows pictures" test -n "$pictures"
        for picture in $pictures; do
            expect "$lang guide picture $picture is in the package" \
                test -f "$(dirname "$page")/$picture"
        done
        expect "the $lang guide refers to nothing on a network" \
            test -z "$(grep -oE '(src|href)="(https?:)?//[^"]*"' "$page")"
    else
        fail "no user guide /usr/share/lx40/guide/$lang/index.html"
    fi
done

# The programs run from the package.
expect "lx40 --version from the package" \
    test "$("$usr/bin/lx40" --version)" = "lx40 $version"
for program in "$usr"/bin/*; do
    expect "$(basename "$program") finds every library" \
        test -z "$(ldd "$program" | grep 'not found')"
done

# lintian: no errors; warnings and the rest are shown.
lintian_out=$(lintian --fail-on error --display-info "$deb" 2>&1)
status=$?
[[ -n $lintian_out ]] && echo "lintian:" && sed 's/^/  /' <<<"$lintian_out"
expect "lintian finds no error" test $status -eq 0

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
