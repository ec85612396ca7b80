#!/bin/sh
# Installs what is needed, builds, and opens the editor on the bundled sample
# library. It runs in a scratch working directory whose settings file points
# at the sample folders, so your own settings file is never touched; the
# scratch folder goes when the editor closes.
set -e
cd "$(dirname "$0")/.."
top=$(pwd)
sh scripts/install-deps.sh
. scripts/buildflags.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$DZZ_CXXFLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$DZZ_LDFLAGS"
cmake --build build -j2 --target duzedazizodava
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
printf '%s\n%s' "$top/sample/songs" "$top/sample/playlists" > "$work/KOVA_settings"
cd "$work"
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
    echo "No display found: starting the editor on a virtual display (xvfb-run)." >&2
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$top/build/duzedazizodava"
else
    "$top/build/duzedazizodava"
fi
