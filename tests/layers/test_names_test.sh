#!/bin/sh
# Every test's name says what broke, as `ctest -N` lists it: the folder of tests/ (or tools) the
# test lives in, then the suite and the case, and for a case of a table a name in words after a
# slash: folder.Suite.case, folder.Instance/Suite.case/what_it_is. A name with the printed value
# of a parameter (GetParam(), bytes, pointers), a bare case number or no folder is listed here.
# $1 is the ctest command, $2 the build tree, $3 the tests/ folder of the sources.
ctest=$1 build=$2 tests=$3

folders=$(cd "$tests" && for f in */; do printf '%s|' "${f%/}"; done)tools
names=$("$ctest" --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
if [ -z "$names" ]; then
  echo "ctest -N lists no test in $build"
  exit 1
fi

word='[A-Za-z0-9_]*[A-Za-z][A-Za-z0-9_]*'
shape="^(windows\\.)?($folders)(\\.$word)*(\\.($word/)?$word\\.$word(/$word)?)?$"
wrong=$(printf '%s\n' "$names" | grep -Ev "$shape")
if [ -n "$wrong" ]; then
  echo "These test names do not say in words which folder, suite and case broke"
  echo "(folder.Suite.case or folder.Instance/Suite.case/what_it_is; give the table a name"
  echo "generator, the test its folder's TEST_PREFIX):"
  printf '%s\n' "$wrong" | sed 's/^/  /'
  echo "$(printf '%s\n' "$wrong" | wc -l) of $(printf '%s\n' "$names" | wc -l) names"
  exit 1
fi
echo "$(printf '%s\n' "$names" | wc -l) test names, each folder.Suite.case in words"
