#!/bin/sh
# Renews docs/screenshot.png: the window on the sample library under Xvfb,
# after "Lade Songs", "Lade Playlisten" and "Playlist laden"; and
# docs/print-preview.png: the songbook's print preview of those songs. The library is
# copied to /tmp/Cantavo first, so that the folder fields show no folder of
# the machine the picture is taken on.
set -e
cd "$(dirname "$0")/.."
top=$(pwd)
cmake --build build -j2 --target dzz_screenshot
shown=/tmp/Cantavo
if ! mkdir "$shown"; then
    echo "$shown exists already; remove it first" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work" "$shown"' EXIT
cp -R "$top/sample/songs" "$shown/Songs"
cp -R "$top/sample/playlists" "$shown/Playlists"
printf '%s\n%s' "$shown/Songs" "$shown/Playlists" > "$work/KOVA_settings"
mkdir -p docs
cd "$work"
# a window manager-less X server: the frame sits at 0,0 without decorations
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$top/build/tests/dzz_screenshot" "$top/docs/screenshot.png" \
    songs playlists playlist
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$top/build/tests/dzz_screenshot" "$top/docs/print-preview.png" \
    songs preview
