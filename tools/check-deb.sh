#!/bin/sh
# Builds the Debian package, installs it with dpkg, runs the installed program and renders its man
# page, then removes it and checks that nothing of it is left. Needs root (CI runs it).
set -eu
cd "$(dirname "$0")/.."
make deb >/dev/null
deb=$(ls build-deb/ledgerly_*.deb)
version=$(sed -n 's/^project(Ledgerly VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
fail() { echo "check-deb: $*" >&2; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = ledgerly ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
dpkg-deb -f "$deb" Depends | grep -q 'libncursesw6' || fail "no dependency on the ncurses runtime"

dpkg -i "$deb" >/dev/null
[ "$(ledgerly --version)" = "Ledgerly $version" ] || fail "installed ledgerly --version"
[ -f /usr/share/doc/ledgerly/Tallix.Doc ] || fail "the manual is not installed"
[ -f /usr/share/bash-completion/completions/ledgerly ] || fail "the completion is not installed"
MANWIDTH=80 man -l /usr/share/man/man1/ledgerly.1 | grep -q 'EXIT STATUS' || fail "man -l of the page"
for f in $(dpkg -L ledgerly); do [ -e "$f" ] || fail "listed but missing: $f"; done
files=$(dpkg -L ledgerly | while read -r f; do [ -f "$f" ] && echo "$f"; done)

dpkg -r ledgerly >/dev/null
for f in $files; do [ ! -e "$f" ] || fail "left behind after removal: $f"; done
! command -v ledgerly >/dev/null 2>&1 || fail "ledgerly still on PATH after removal"
echo "check-deb: $deb installs, runs and removes cleanly"
