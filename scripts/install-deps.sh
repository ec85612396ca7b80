#!/bin/sh
# Debian packages for building, testing and running the editor. Asks apt only
# for what is missing, so on a machine that has everything it needs neither
# root nor the package lock.
#   sh scripts/install-deps.sh [EXTRA-PACKAGE...]
set -e
packages="build-essential cmake pkg-config libwxgtk3.2-dev libgtk-3-dev
    libgtest-dev xvfb xauth dpkg-dev file xdotool x11-utils
    lintian desktop-file-utils appstream $*"

missing=
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) || status=
    case "$status" in
        *" installed") ;;
        *) missing="$missing $p" ;;
    esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages; install them as root first: apt-get install$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing >/dev/null
