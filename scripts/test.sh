#!/bin/sh
# Installs what is needed, builds, and runs every test under a virtual display.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
. scripts/buildflags.sh
# warnings in our own code fail the build here; the toolkit's headers are
# included as system headers and stay out of it
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$DZZ_CXXFLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$DZZ_LDFLAGS" -DDZZ_WERROR=ON
cmake --build build -j2
cd build
# -noreset: by default the server resets when its last client goes, and a
# test that connects just then cannot open the display
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure --timeout 300
