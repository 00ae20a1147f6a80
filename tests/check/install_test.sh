#!/bin/sh
# Installs the build into a temporary root, then runs the installed program's --version and
# finds its manual page.
set -eu
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null
test -f "$root/usr/share/man/man1/vornel10.1" || { echo "no manual page"; exit 1; }
version=$("$root/usr/bin/vornel10" --version | head -n 1)
[ "$version" = "vornel10 1.2" ] || { echo "installed program says: $version"; exit 1; }
