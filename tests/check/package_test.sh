#!/bin/sh
# Builds the Debian package, unpacks it into a temporary root and runs the program from there.
# Skipped (status 77) without cpack, dpkg-deb or dpkg-shlibdeps: without the last (Debian
# package dpkg-dev) the package's dependencies are a fixed list, which the check of them below
# could not find wanting.
set -eu
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = "vornel10" ] || { echo "wrong package name"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q ncurses || { echo "ncursesw is not a dependency"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
test -f "$work/root/usr/share/man/man1/vornel10.1" || { echo "no manual page"; exit 1; }
version=$("$work/root/usr/bin/vornel10" --version | head -n 1)
[ "$version" = "vornel10 1.2" ] || { echo "packaged program says: $version"; exit 1; }
