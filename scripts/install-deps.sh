#!/bin/sh
# Debian packages for building, testing and running the editor, and the two
# locales the tests use. Asks apt only for what is missing, so on a machine
# that has everything it needs neither root nor the package lock.
#   sh scripts/install-deps.sh [EXTRA-PACKAGE...]
set -e
# wx3.2-i18n: the toolkit's German button texts; locales: de_DE and en_US;
# evilwm: a small window manager, for the tests that run under one;
# libxml2-dev, python3: the songbook tests read its pages and its CSV table back;
# dosfstools, exfatprogs, fusefat, exfat-fuse: the FAT and exFAT file systems
# the tests mount as root
packages="build-essential cmake pkg-config libwxgtk3.2-dev libgtk-3-dev
    libgtest-dev xvfb xauth dpkg-dev file xdotool x11-utils evilwm
    debhelper lintian desktop-file-utils appstream wx3.2-i18n locales
    libxml2-dev python3 dosfstools exfatprogs fusefat exfat-fuse $*"
locales="de_DE.UTF-8 en_US.UTF-8"

missing=
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) || status=
    case "$status" in
        *" installed") ;;
        *) missing="$missing $p" ;;
    esac
done

# `locale -a` spells them de_DE.utf8
missing_locales=
for l in $locales; do
    short=$(echo "$l" | sed 's/UTF-8$/utf8/')
    locale -a 2>/dev/null | grep -qx "$short" || missing_locales="$missing_locales $l"
done
[ -z "$missing" ] && [ -z "$missing_locales" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    [ -n "$missing" ] && echo "Missing Debian packages; install them as root first: apt-get install$missing" >&2
    [ -n "$missing_locales" ] && echo "Missing locales; generate them as root first:$missing_locales" >&2
    exit 1
fi
if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
if [ -n "$missing_locales" ]; then
    for l in $missing_locales; do
        if grep -q "^# *$l UTF-8" /etc/locale.gen; then
            sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
        elif ! grep -q "^$l UTF-8" /etc/locale.gen; then
            echo "$l UTF-8" >> /etc/locale.gen
        fi
    done
    locale-gen >/dev/null
fi
