#!/bin/sh
# Installs the build into a temporary root, then runs the installed program's --version and
# finds its gzipped manual page, the copyright file and the changelog.
set -eu
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null
for file in share/man/man1/vornel10.1.gz share/doc/vornel10/copyright \
  share/doc/vornel10/changelog.gz; do
  test -f "$root/usr/$file" || { echo "not installed: $file"; exit 1; }
done
version=$("$root/usr/bin/vornel10" --version | head -n 1)
[ "$version" = "vornel10 1.2" ] || { echo "installed program says: $version"; exit 1; }
