#!/bin/sh
# Records what the real program does with a data case, into the case's expected/ folder: the
# NOTES2.DAT it leaves, the transcript on standard output, the plain words on standard error
# and the exit status. A case folder holds `input` (the keys typed, one line each), NOTES2.DAT
# and INDIV2.DAT, and `about` (what the case holds, in a sentence or two). The program runs in
# a scratch copy, in a folder named "data" that the input types. Read every recorded file by
# eye before committing it: the test then holds the program to it.
#   tests/data/record_case.sh build/vornel10 tests/data/cases/NAME
set -eu
program=$(realpath "$1")
case_dir=$(realpath "$2")
for file in input NOTES2.DAT INDIV2.DAT about; do
  [ -f "$case_dir/$file" ] || { echo "$case_dir has no $file"; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/data"
cp "$case_dir/NOTES2.DAT" "$case_dir/INDIV2.DAT" "$scratch/data/"
status=0
(cd "$scratch" && "$program" <"$case_dir/input" >transcript 2>summary) || status=$?
mkdir -p "$case_dir/expected"
cp "$scratch/data/NOTES2.DAT" "$case_dir/expected/NOTES2.DAT"
cp "$scratch/transcript" "$case_dir/expected/transcript"
cp "$scratch/summary" "$case_dir/expected/summary"
echo "$status" >"$case_dir/expected/status"
echo "recorded $(basename "$case_dir"): status $status"
