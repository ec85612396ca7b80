#!/bin/sh
# Runs a command with a window manager on the display of the test run.
#   sh with_wm.sh COMMAND [ARG...]
# The window manager wants a font for its titles; a display with only the
# server's few built-in fonts lacks its default one.
wm=
for font in "" 6x13 fixed; do
    if [ -n "$font" ]; then
        evilwm -fn "$font" >/dev/null 2>&1 &
    else
        evilwm >/dev/null 2>&1 &
    fi
    wm=$!
    # until it manages the screen
    sleep 1
    kill -0 "$wm" 2>/dev/null && break
    wm=
done
if [ -z "$wm" ]; then
    echo "with_wm.sh: the window manager does not start on this display" >&2
    exit 1
fi
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
