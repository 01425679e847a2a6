#!/usr/bin/env bash
# The build's document converter on its command line: both formats from one source, and the
# refusals (wrong command line: 2; source not read or output not written: 1, naming the file).
#   docgen_test.sh LX40_DOCGEN
set -u
docgen=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# expect_exit STATUS WHAT COMMAND...: runs COMMAND, its error output in $tmp/err.
expect_exit() {
  local want=$1 what=$2; shift 2
  "$@" >/dev/null 2>"$tmp/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$what: exit $got, expected $want"
}

cat >"$tmp/page.md" <<'MD'
% sample(1) | LX40 tools

# NAME

sample - a page & its "text"
MD

expect_exit 0 "roff" "$docgen" roff "$tmp/page.md" "$tmp/page.1" 9.8
grep -q '^\.TH "sample" "1" .*9\.8' "$tmp/page.1" || fail "roff has no title line with the version"
grep -q '^\.SH "NAME"' "$tmp/page.1" || fail "roff has no NAME section"
expect_exit 0 "html" "$docgen" html "$tmp/page.md" "$tmp/page.html" en
grep -q '<html lang="en">' "$tmp/page.html" || fail "html does not say its language"
grep -q 'a page &amp; its &quot;text&quot;' "$tmp/page.html" || fail "html text is not escaped"
cmp -s "$tmp/page.1" "$tmp/page.html" && fail "both formats wrote the same bytes"

# The guide for one system: a section marked for the other is left out.
printf '%% guide(hu) | G\n\n# Telepítés {linux}\n\nlinux-only-text\n\n# Telepítés {windows}\n\nwindows-only-text\n' >"$tmp/guide.md"
expect_exit 0 "html for Windows" "$docgen" html "$tmp/guide.md" "$tmp/win.html" hu windows
grep -q 'windows-only-text' "$tmp/win.html" && ! grep -q 'linux-only-text' "$tmp/win.html" &&
  ! grep -q '{windows}' "$tmp/win.html" ||
  fail "the Windows guide: $(grep -o 'linux-only-text\|windows-only-text\|{windows}' "$tmp/win.html" | tr '\n' ' ')"
expect_exit 0 "html for Linux by default" "$docgen" html "$tmp/guide.md" "$tmp/linux.html" hu
grep -q 'linux-only-text' "$tmp/linux.html" && ! grep -q 'windows-only-text' "$tmp/linux.html" ||
  fail "the Linux guide"

for args in "" "roff $tmp/page.md $tmp/x" "pdf $tmp/page.md $tmp/x 1" \
            "roff $tmp/page.md $tmp/x 1 extra" "html $tmp/page.md $tmp/x hu macos"; do
  # shellcheck disable=SC2086 # the words of each command line
  expect_exit 2 "command line '$args'" "$docgen" $args
  grep -q '^usage: lx40-docgen' "$tmp/err" || fail "no usage for '$args'"
done
[ -e "$tmp/x" ] && fail "a refused command line wrote its output"

expect_exit 1 "missing source" "$docgen" html "$tmp/missing.md" "$tmp/y.html" hu
grep -q "cannot read $tmp/missing.md" "$tmp/err" || fail "missing source not named"
[ -e "$tmp/y.html" ] && fail "a missing source made an output"
mkdir "$tmp/folder"
expect_exit 1 "output is a folder" "$docgen" roff "$tmp/page.md" "$tmp/folder" 1
grep -q "cannot write $tmp/folder" "$tmp/err" || fail "unwritable output not named"

[ "$failures" -eq 0 ] && echo "docgen: all cases passed"
exit $((failures > 0))
