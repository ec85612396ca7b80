#!/bin/sh
# The program's command line, run as a user runs it:
#   sh commandline_test.sh PROGRAM VERSION
# --help and --version answer on standard output and open no window (there
# is no display for them); without a display the program says so in German.
program=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# the window's settings stay in the scratch folder, whatever happens
export XDG_CONFIG_HOME="$scratch/config"
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

# run NAME EXPECTED-CODE ENV...: runs the program with the environment
# given, without a display unless the arguments give one
run() {
    name=$1
    code=$2
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" timeout 20 "$program" $args \
        >"$scratch/out" 2>"$scratch/err"
    rc=$?
    [ "$rc" -eq "$code" ] || fail "$name: exit code $rc, not $code"
}

for locale in LANG=C.UTF-8 LC_ALL=C LC_ALL=en_US.UTF-8; do
    args=--help
    run "--help ($locale)" 0 "$locale"
    head -n 1 "$scratch/out" | grep -qx 'Aufruf: duzedazizodava \[--help | --version\]' ||
        fail "--help ($locale): usage line: $(head -n 1 "$scratch/out")"
    grep -q '^  --help ' "$scratch/out" || fail "--help ($locale): --help not explained"
    grep -q '^  --version ' "$scratch/out" || fail "--help ($locale): --version not explained"
    grep -q "$(printf 'f\303\274r')" "$scratch/out" || fail "--help ($locale): not UTF-8"
    [ -s "$scratch/err" ] && fail "--help ($locale): wrote to standard error: $(cat "$scratch/err")"

    args="--version egal"
    run "--version ($locale)" 0 "$locale"
    printf 'duzedazizodava %s\n' "$version" | cmp -s - "$scratch/out" ||
        fail "--version ($locale): $(cat "$scratch/out")"
    [ -s "$scratch/err" ] && fail "--version ($locale): wrote to standard error: $(cat "$scratch/err")"

    # no display at all, and one named that is not there
    args=
    for display in "" DISPLAY=:4711; do
        run "no display $display ($locale)" 1 "$locale" $display
        printf 'duzedazizodava: Keine grafische Anzeige gefunden.\n' | cmp -s - "$scratch/err" ||
            fail "no display $display ($locale): standard error: $(cat "$scratch/err")"
        [ -s "$scratch/out" ] && fail "no display $display ($locale): wrote to standard output: $(cat "$scratch/out")"
    done
done

# an answer that cannot be written is an error
args=--version
if [ -w /dev/full ]; then
    env -u DISPLAY timeout 20 "$program" --version >/dev/full 2>/dev/null
    [ $? -eq 1 ] || fail "--version into a full disk: exit code not 1"
fi

[ -e "$XDG_CONFIG_HOME" ] && fail "settings written: $(find "$XDG_CONFIG_HOME")"
[ "$failed" -eq 0 ] && echo "command line: all passed"
exit "$failed"
