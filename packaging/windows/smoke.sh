#!/bin/sh
# Smoke test of the installer under Wine, called by scripts/windows.sh inside
# its virtual display with the Wine prefix set up:
#   smoke.sh SETUP.exe SAMPLE_FOLDER WINPROBE.exe
# Installs silently, starts the program through its Start-menu entry, loads
# the sample songs with a click on "Lade Songs", closes it with Alt+F4, and
# uninstalls it again.
set -e
setup=$1
sample=$2
probe=$3
title="Cantavo DuzedaziZodava v1.3"

fail() { echo "smoke test: $*" >&2; exit 1; }
winpath() { winepath -u "$1" 2>/dev/null; }
# what the probe says about the window: class, text, rectangle, entries
controls() { wine "$probe" "$title" 2>/dev/null | tr -d '\r'; }
waitfor() {  # SECONDS CONDITION...
    n=$1; shift
    while [ "$n" -gt 0 ]; do
        if "$@"; then return 0; fi
        sleep 1; n=$((n - 1))
    done
    return 1
}

[ -f "$setup" ] || fail "no installer at $setup"
wine "$setup" /S || fail "the installer failed"
program="$(winpath 'C:\Program Files\DuzedaziZodava\duzedazizodava.exe')"
[ -f "$program" ] || fail "the program was not installed under Program Files"
for f in COPYING.txt GPL-3.txt; do
    [ -f "$(dirname "$program")/$f" ] || fail "the licence file $f was not installed beside the program"
done

appdata_win=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
appdata=$(winpath "$appdata_win")
work="$appdata/DuzedaziZodava"
[ -d "$work" ] || fail "the installer made no working folder $appdata_win\\DuzedaziZodava"
link_win="$appdata_win\\Microsoft\\Windows\\Start Menu\\Programs\\DuzedaziZodava\\DuzedaziZodava.lnk"
[ -f "$(winpath "$link_win")" ] || fail "no Start-menu entry"

# the sample folders as Windows paths, with a Unix line end: the program
# writes the file anew, with a Windows line end, when the songs are loaded
songs_win=$(winepath -w "$sample/songs" 2>/dev/null | tr -d '\r')
playlists_win=$(winepath -w "$sample/playlists" 2>/dev/null | tr -d '\r')
printf '%s\n%s' "$songs_win" "$playlists_win" > "$work/KOVA_settings"

# started like a click on the Start-menu entry, so in its working folder
wine start /wait "$link_win" > "$work.log" 2>&1 &
started=$!
waitfor 60 xdotool search --name "^$title\$" >/dev/null || fail "no window appeared"
window=$(xdotool search --name "^$title\$" | head -n 1)
echo "smoke test: window $window is shown"
shown() { controls | grep -qF "	$songs_win	"; }
waitfor 10 shown || { controls >&2; fail "the song folder from the settings file is not shown: wrong working folder?"; }

# a real click on the button
rect=$(controls | awk -F '\t' '$1 == "Button" && $2 == "Lade Songs" { print $3; exit }')
[ -n "$rect" ] || fail "no button \"Lade Songs\""
set -- $rect
xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) click 1
loaded() {
    heading=$(controls | awk -F '\t' '$2 ~ /Alle Songs \([0-9]+ Songs geladen\)/ { print $2; exit }')
    entries=$(controls | awk -F '\t' '$1 == "ListBox" { print $4; exit }')
    [ -n "$heading" ] && [ "${entries:-0}" -gt 0 ]
}
waitfor 30 loaded || fail "the songs were not loaded (heading: $heading)"
echo "smoke test: $heading, $entries entries in the song list"
[ "$(cat "$work/KOVA_settings")" = "$(printf '%s\r\n%s' "$songs_win" "$playlists_win")" ] ||
    fail "the settings file in the working folder was not written"

xdotool windowfocus "$window" 2>/dev/null || true
xdotool key --window "$window" alt+F4 || xdotool key alt+F4
gone() { ! xdotool search --name "^$title\$" >/dev/null; }
waitfor 20 gone || fail "Alt+F4 did not close the window"
wait "$started" || fail "the program ended with an error"
# start returns without waiting when it opens a shortcut: the process may
# still be ending, and its file cannot be removed until it has
ended() { ! pgrep -f 'DuzedaziZodava.duzedazizodava\.exe' >/dev/null; }
waitfor 20 ended || fail "the program did not end after Alt+F4"
echo "smoke test: closed with Alt+F4"

# the uninstaller hands over to a copy of itself and returns at once
wine "$(dirname "$program")/uninstall.exe" /S || fail "the uninstaller failed"
uninstalled() { [ ! -e "$(dirname "$program")" ]; }
waitfor 30 uninstalled || fail "the uninstaller left $(dirname "$program") behind"
[ ! -f "$(winpath "$link_win")" ] || fail "the uninstaller left the Start-menu entry behind"
[ -f "$work/KOVA_settings" ] || fail "the uninstaller removed the user's settings"
echo "smoke test: passed"
