#!/bin/sh
# Builds the .deb the Debian way (dpkg-buildpackage, without the test suite)
# from a copy of the source in a scratch folder, since it writes its results
# beside the source tree; checks the package and the .changes with lintian,
# unpacks the package into a scratch root and starts the installed program
# until its window appears; then closes it with Alt+F4.
#   package_test.sh SOURCE_DIR
set -e
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# what the package build reads; the tests and the benchmark are not built
mkdir "$work/src"
(cd "$source" && tar -cf - COPYING CMakeLists.txt cmake debian resources src) | tar -xf - -C "$work/src"
cd "$work/src"
# a package build that runs this test hands down its own make and build settings
unset MAKEFLAGS MFLAGS MAKELEVEL DEB_BUILD_PROFILES
DEB_BUILD_OPTIONS="nocheck parallel=2" dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; exit 1; }

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb="$work/duzedazizodava_${version}_$arch.deb"
changes="$work/duzedazizodava_${version}_$arch.changes"
[ -f "$deb" ] && [ -f "$changes" ] || { ls "$work" >&2; echo "no package built" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in
    *libwxgtk3.2*) ;;
    *) echo "the package does not depend on the toolkit's runtime package" >&2; exit 1 ;;
esac

# no error, no warning, and none of the hardening hints either
for f in "$deb" "$changes"; do
    # 1: tags that fail by lintian's own measure, which the check below reports
    rc=0
    lintian -I --pedantic "$f" >"$work/lintian.log" 2>"$work/lintian.err" || rc=$?
    [ "$rc" -le 1 ] || { cat "$work/lintian.err" >&2; echo "lintian could not check $f" >&2; exit 1; }
    echo "lintian $(basename "$f"):"
    cat "$work/lintian.log"
    if grep -Eq '^[EW]: |hardening-' "$work/lintian.log"; then
        echo "lintian found faults in $(basename "$f")" >&2
        exit 1
    fi
done

dpkg-deb -x "$deb" "$work/root"
metainfo="$work/root/usr/share/metainfo/org.example.duzedazizodava.metainfo.xml"
for f in usr/bin/duzedazizodava usr/share/applications/duzedazizodava.desktop \
         usr/share/icons/hicolor/48x48/apps/duzedazizodava.png "${metainfo#"$work/root/"}" \
         usr/share/man/man1/duzedazizodava.1.gz usr/share/man/de/man1/duzedazizodava.1.gz \
         usr/share/doc/duzedazizodava/copyright usr/share/doc/duzedazizodava/changelog.gz; do
    [ -e "$work/root/$f" ] || { echo "missing from the package: $f" >&2; exit 1; }
done
desktop-file-validate "$work/root/usr/share/applications/duzedazizodava.desktop"
appstreamcli validate --pedantic --no-net "$metainfo"
# the newest release is the package's version
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" ||
    { grep -n release "$metainfo" >&2; echo "the AppStream entry does not name release $version first" >&2; exit 1; }

mkdir "$work/cwd"
cd "$work/cwd"
# the window's place goes to the scratch folder, not to the user's
export XDG_CONFIG_HOME="$work/config"
"$work/root/usr/bin/duzedazizodava" --version | grep -qx "duzedazizodava ${version%%-*}" ||
    { echo "the installed program says another version" >&2; exit 1; }
"$work/root/usr/bin/duzedazizodava" &
pid=$!
window=
# the title names the version too
for i in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name "^Cantavo DuzedaziZodava v$version\$" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    kill "$pid" 2>/dev/null
    echo "the installed program showed no window titled \"Cantavo DuzedaziZodava v$version\"" >&2
    exit 1
fi
echo "window $window appeared"
# A window just mapped may not take the focus yet (BadMatch): try again.
for i in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    [ $((i % 10)) -eq 1 ] && { xdotool windowfocus --sync "$window" key alt+F4 2>/dev/null || true; }
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    echo "the program did not close on Alt+F4" >&2
    exit 1
fi
wait "$pid"
[ ! -e KOVA_settings ] || { echo "quitting wrote the settings file" >&2; exit 1; }
grep -q '^breite=' "$XDG_CONFIG_HOME/duzedazizodava/fenster.ini" ||
    { echo "quitting stored not where the window was" >&2; exit 1; }
echo "closed"
