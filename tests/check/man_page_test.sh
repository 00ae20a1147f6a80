#!/bin/sh
# The manual page renders without a warning and has the sections a reader looks for. Skipped
# (status 77) when neither man nor groff is there.
set -eu
page=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
if command -v man >/dev/null 2>&1; then
  MANWIDTH=80 man --warnings -l "$page" >"$out" 2>"$err"
elif command -v groff >/dev/null 2>&1; then
  groff -man -Tutf8 -ww "$page" >"$out" 2>"$err"
else
  echo "neither man nor groff: skipped"
  exit 77
fi
if [ -s "$err" ]; then
  cat "$err"
  exit 1
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT COPYRIGHT; do
  grep -q "^$section" "$out" || { echo "no section $section"; exit 1; }
done
for word in --check --keys --help --version VORNEL_DRIVES "MIT License"; do
  grep -q -- "$word" "$out" || { echo "$word is not explained"; exit 1; }
done
