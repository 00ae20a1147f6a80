#!/bin/sh
# Builds the Debian package, checks what it carries (the program, the gzipped manual page, the
# copyright file with the licence of LICENSE, the changelog of this version), runs the program
# from an unpacked copy, and has lintian check the package when it is installed: any error or
# warning fails. Skipped (status 77) without cpack, dpkg-deb or dpkg-shlibdeps: without the
# last (Debian package dpkg-dev) the package's dependencies are a fixed list, which the check
# of them below could not find wanting.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
for tool in cpack dpkg-deb dpkg-shlibdeps gzip; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = "vornel10" ] || fail "wrong package name"
dpkg-deb -f "$deb" Depends | grep -q ncurses || fail "ncursesw is not a dependency"
dpkg-deb -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/vornel10

# The manual page is the one of the source, compressed.
page=$work/root/usr/share/man/man1/vornel10.1.gz
test -f "$page" || fail "no gzipped manual page"
gzip -dc "$page" | cmp -s - "$source/man/vornel10.1" || fail "the packaged manual page differs"

# The copyright file is machine-readable and its licence is LICENSE's, word for word: the
# licence paragraph with its one-space indent and " ." lines undone.
copyright=$doc/copyright
test -f "$copyright" || fail "no copyright file"
head -n 1 "$copyright" | grep -q '^Format: .*copyright-format/1.0/$' ||
  fail "the copyright file is not in the machine-readable format"
grep -q '^Copyright: 2026 the vornel10 developers$' "$copyright" || fail "no copyright holder"
awk '/^License: Expat$/ { start = NR } { line[NR] = $0 }
     END { for (i = start + 1; i <= NR; i++) print line[i] }' "$copyright" |
  sed 's/^ //; s/^\.$//' >"$work/licence"
sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" | cmp -s - "$work/licence" ||
  fail "the copyright file's licence text is not the one of LICENSE"

# The changelog's newest entry is this version.
test -f "$doc/changelog.gz" || fail "no gzipped changelog"
version=$(dpkg-deb -f "$deb" Version)
gzip -dc "$doc/changelog.gz" | head -n 1 | grep -q "^vornel10 ($version) " ||
  fail "the changelog's newest entry is not version $version"

said=$("$work/root/usr/bin/vornel10" --version | head -n 1)
[ "$said" = "vornel10 1.2" ] || fail "packaged program says: $said"

if command -v lintian >/dev/null 2>&1; then
  if ! lintian --info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    grep -q '^[EW]: ' "$work/lintian.log"; then
    cat "$work/lintian.log"
    fail "lintian found errors or warnings"
  fi
else
  echo "lintian is not installed: the package was not checked by it"
fi
