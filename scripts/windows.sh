#!/bin/sh
# The Windows build: cross-builds the editor and its tests with MinGW-w64
# against a static MSW build of the toolkit and runs them under Wine.
#
#   sh scripts/windows.sh           everything below, in this order
#   sh scripts/windows.sh toolkit   build the toolkit into the cache, unless it is there
#   sh scripts/windows.sh build     cross-build the program and the test binary
#   sh scripts/windows.sh test      run the test suite under Wine
#   sh scripts/windows.sh package   the installer and the portable zip (build-win/dist/)
#   sh scripts/windows.sh smoke     install silently under Wine, start, load songs, close
#
# The toolkit is built once from Debian's source package into
# ${DZZ_CACHE:-~/.cache/duzedazizodava}; that takes long on two cores, later
# runs reuse it. Each step prints how long it took.
set -e
cd "$(dirname "$0")/.."
top=$(pwd)
build="$top/build-win"
cache="${DZZ_CACHE:-$HOME/.cache/duzedazizodava}"
host=x86_64-w64-mingw32
wx_version=3.2.2
jobs=2

say() { echo "windows.sh: $*"; }
die() { echo "windows.sh: $*" >&2; exit 1; }
now() { date +%s; }
timed() {
    step=$1; shift
    t0=$(now)
    rc=0
    "$@" || rc=$?
    say "$step took $(( $(now) - t0 )) s"
    return $rc
}

# wx3.2-i18n: the toolkit's German catalogue, which goes into the resources
packages="g++-mingw-w64-x86-64-posix cmake make libgtest-dev wine wine64 xvfb xauth xdotool procps nsis zip xz-utils
ca-certificates wx3.2-i18n"

need_packages() {
    missing=
    for p in $packages; do
        case $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) in
            *" installed") ;;
            *) missing="$missing $p" ;;
        esac
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" != 0 ]; then
        echo "windows.sh: missing packages, run: sudo apt-get install --no-install-recommends$missing" >&2
        exit 1
    fi
    say "installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# The toolkit's configure options; their hash names the cache folder, so a
# change of options builds a new toolkit beside the old one. Debian's source
# lacks the bundled zlib, libpng, libjpeg, libtiff and expat, hence --without.
# Everything the program does not use is left out, which also shortens the
# build: no network, debug-report, help, document-view or MDI support, and
# none of the controls and dialogs it never shows. HTML and the printing
# framework stay in for the songbook's print preview.
wx_options="--host=$host --with-msw --disable-shared --enable-unicode
--without-zlib --without-libpng --without-libjpeg --without-libtiff --without-expat
--without-liblzma --without-libcurl --without-opengl
--disable-xrc --disable-aui --disable-stc --disable-richtext
--disable-propgrid --disable-ribbon --disable-webview --disable-mediactrl
--disable-sound --disable-webrequest --disable-svg
--disable-sockets --disable-protocols --disable-url --disable-fs_inet --disable-debugreport
--disable-postscript --disable-docview --disable-mdi --disable-mdidoc
--disable-help --disable-mshtmlhelp --disable-htmlhelp --disable-grid --disable-dataviewctrl
--disable-treelist --disable-calendar --disable-datepick --disable-timepick --disable-richtooltip
--disable-animatectrl --disable-bannerwindow --disable-commandlinkbutton --disable-wizarddlg
--disable-splash --disable-tipdlg --disable-joystick --disable-taskbaricon --disable-notifmsg
--disable-fswatcher --disable-dialupman --disable-addremovectrl --disable-rearrangectrl
--disable-editablebox --disable-hyperlink
CC=$host-gcc-posix CXX=$host-g++-posix"
wx_hash=$(printf '%s' "$wx_options" | sha256sum | cut -c1-10)
wx_dir="$cache/wx-$wx_version-msw-$wx_hash"

fetch_wx_source() {
    # Debian's source package through a private deb-src entry, so the
    # machine's own apt configuration stays as it is.
    src=$1
    mkdir -p "$src/lists/partial" "$src/cache/archives/partial" "$src/parts" "$src/dl"
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
    keyring=$(sed -n 's/^Signed-By: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    cat > "$src/parts/wx-src.sources" <<EOF
Types: deb-src
URIs: ${mirror:-http://deb.debian.org/debian}
Suites: ${suite:-bookworm}
Components: main
Signed-By: ${keyring:-/usr/share/keyrings/debian-archive-keyring.gpg}
EOF
    set -- -o Dir::Etc::SourceParts="$src/parts" -o Dir::Etc::SourceList=/dev/null \
        -o Dir::State::Lists="$src/lists" -o Dir::Cache="$src/cache" -o APT::Sandbox::User=root
    apt-get "$@" update -qq
    (cd "$src/dl" && apt-get "$@" source --download-only -qq "wxwidgets3.2=$wx_version+dfsg-2" >/dev/null) ||
        (cd "$src/dl" && apt-get "$@" source --download-only -qq wxwidgets3.2 >/dev/null)
    tarball=$(ls "$src/dl"/wxwidgets3.2_"$wx_version"*.orig.tar.* 2>/dev/null | head -n 1)
    [ -n "$tarball" ] || die "the toolkit's source $wx_version could not be fetched"
    tar -xf "$tarball" -C "$src"
}

build_wx() {
    if [ -x "$wx_dir/bin/wx-config" ]; then
        say "toolkit found in $wx_dir"
        return 0
    fi
    mkdir -p "$cache"
    # Built and installed into a scratch folder and renamed into place when
    # complete: an interrupted build is never taken for a finished one.
    work=$(mktemp -d "$cache/wx-build.XXXXXX")
    say "building the toolkit into $wx_dir (about 10 to 20 minutes on two cores; log in $work/build.log)"
    fetch_wx_source "$work"
    mkdir "$work/obj"
    # shellcheck disable=SC2086
    (
        cd "$work/obj" &&
        nice -n 10 "$work/wxWidgets-$wx_version/configure" --prefix="$wx_dir" $wx_options &&
        nice -n 10 make -j"$jobs" &&
        make install DESTDIR="$work/stage"
    ) > "$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; die "toolkit build failed, see $work/build.log"; }
    rm -rf "$wx_dir.partial"
    mv "$work/stage$wx_dir" "$wx_dir.partial"
    mv "$wx_dir.partial" "$wx_dir"
    rm -rf "$work"
}

# the version of the newest entry in debian/changelog, as CMake reads it
version=$(sed -n '1s/^duzedazizodava (\([0-9.]*\)).*/\1/p' debian/changelog)
[ -n "$version" ] || die "no version in the first line of debian/changelog"
exe="$build/duzedazizodava.exe"
tests_exe="$build/tests/duzedazizodava_tests.exe"
dist="$build/dist"
setup="$dist/duzedazizodava-$version-setup.exe"
portable="$dist/duzedazizodava-$version-windows-x64.zip"

cross_build() {
    [ -x "$wx_dir/bin/wx-config" ] || die "no toolkit in $wx_dir: run sh scripts/windows.sh toolkit"
    cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DwxWidgets_CONFIG_EXECUTABLE="$wx_dir/bin/wx-config" \
        -DDZZ_BUILD_BENCHMARK=OFF -DDZZ_WERROR=ON >/dev/null
    cmake --build "$build" -j"$jobs" --target duzedazizodava duzedazizodava_tests dzz_winprobe
}

# Everything that runs under Wine runs in one virtual display (-noreset:
# the server outlives each client) with one wineserver kept running.
wine_env() {
    export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEARCH=win64
    # no prompts for Wine's .NET and HTML add-ons, which nothing here needs
    export WINEDLLOVERRIDES="mscoree,mshtml="
}

under_wine() {
    wine_env
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh "$top/scripts/windows.sh" inside "$@"
}

inside() {
    wine_env
    mkdir -p "$WINEPREFIX"
    wineserver -p || die "cannot start a wineserver for $WINEPREFIX (is another one running?)"
    trap 'wineserver -k 2>/dev/null || true' EXIT
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        say "making the Wine prefix $WINEPREFIX"
        wineboot -i
    fi
    status=0
    for what in "$@"; do
        case $what in
            test) timed "Wine test run" run_tests || status=1 ;;
            smoke) timed "installer and smoke test" smoke_test || status=1 ;;
        esac
    done
    return $status
}

run_tests() {
    # in its own scratch working folder, which the window tests write to
    work="$build/tests/run"
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && wine "$tests_exe" --gtest_color=no)
}

# The licence goes with the program: our COPYING and the text of the GPL
# from this machine's Debian copy, with Windows line ends.
gpl_text=/usr/share/common-licenses/GPL-3

package() {
    [ -f "$exe" ] || die "no program built: run sh scripts/windows.sh build"
    [ -f "$gpl_text" ] || die "no licence text at $gpl_text (Debian: base-files)"
    mkdir -p "$dist"
    $host-strip -o "$dist/duzedazizodava.exe" "$exe"
    sed 's/$/\r/' "$top/COPYING" > "$dist/COPYING.txt"
    sed 's/$/\r/' "$gpl_text" > "$dist/GPL-3.txt"
    makensis -V2 -DVERSION="$version" -DEXE="$dist/duzedazizodava.exe" -DICON="$top/resources/duzedazizodava.ico" \
        -DCOPYING="$dist/COPYING.txt" -DGPL="$dist/GPL-3.txt" -DOUTFILE="$setup" "$top/packaging/windows/installer.nsi"
    rm -f "$portable"
    (cd "$dist" && zip -q -9 "$portable" duzedazizodava.exe COPYING.txt GPL-3.txt)
    say "installer: $setup"
    say "portable:  $portable"
}

smoke_test() {
    sh "$top/packaging/windows/smoke.sh" "$setup" "$top/sample" "$build/tests/dzz_winprobe.exe"
}

step=${1:-all}
case $step in
    deps) need_packages ;;
    toolkit) need_packages; timed "toolkit" build_wx ;;
    build) need_packages; timed "toolkit" build_wx; timed "cross-build" cross_build ;;
    test) need_packages; under_wine test ;;
    package) need_packages; timed "toolkit" build_wx; timed "cross-build" cross_build; timed "packaging" package ;;
    smoke) need_packages; under_wine smoke ;;
    all)
        need_packages
        timed "toolkit" build_wx
        timed "cross-build" cross_build
        timed "packaging" package
        under_wine test smoke
        ;;
    inside) shift; inside "$@" ;;
    *) die "unknown step: $step (toolkit, build, test, package, smoke)" ;;
esac
