#!/bin/sh
# Runs a command with a window manager on the display of the test run.
#   sh with_wm.sh COMMAND [ARG...]
evilwm >/dev/null 2>&1 &
wm=$!
# until it manages the screen
sleep 1
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
