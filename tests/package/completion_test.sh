#!/usr/bin/env bash
# The bash completion of lx40 against the built program and a fixture machine:
#   completion_test.sh LX40 COMPLETION_SCRIPT SYSROOT
# Each case is the words of a command line (the last one being completed) and the sorted
# candidates expected. Ports come from the fixture tree and an alias, never a real device.
set -u
lx40=$1 script=$2 sysroot=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/files/sub dir"
ln -s "$lx40" "$work/bin/lx40"
touch "$work/files/a.lx4" "$work/files/B.LX4" "$work/files/notes.txt" "$work/files/with space.lx4"
"$lx40" set "$work/files/a.lx4" bd=5 >/dev/null

export PATH="$work/bin:$PATH" LX40_SYSROOT="$sysroot" LX40_PORTS="COM7=$work/files/notes.txt"
export XDG_CONFIG_HOME="$work/config" HOME="$work"
# shellcheck disable=SC1090
source "$script"
cd "$work/files" || exit 1

failed=0 passed=0
# check "expected candidates" word...
check() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _lx40
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd'|')
    if [[ $got == "$expected" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: [$*]: expected [$expected], got [$got]"
    fi
}

# Every command of the table that --help prints, and the two options.
commands=$("$lx40" --help | awk '/^Commands:/ { list = 1; next } /^$/ { list = 0 } list { print $1 }')
check "$(printf '%s\n' $commands --help --version | sort | paste -sd'|')" lx40 ""
check "scale|set|show" lx40 s
check "upload" lx40 up
check "--allow-console|--dtr-pulse|--help|--new|--old|--port" lx40 upload --
check "--details|--help|--names" lx40 ports --
check "COM1|COM33|COM65|COM7" lx40 upload a.lx4 --port ""
check "COM33" lx40 test --port COM3
check "COM1|COM33|COM65|COM7" lx40 upload a.lx4 --port = ""
check "COM65" lx40 time --port = COM6
check "--port=COM1" lx40 test --port=COM1
check "B.LX4|a.lx4|sub dir|with space.lx4" lx40 upload ""
check "with space.lx4" lx40 show wi
check "" lx40 time ""
check "upload" lx40 help u
check "$("$lx40" scale --formats | sort | paste -sd"|")" lx40 scale --format ""
check "hk=|ht=" lx40 set a.lx4 h
check "hk=|ht=" lx40 set new.lx4 h
check "" lx40 set "sub dir" h

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
