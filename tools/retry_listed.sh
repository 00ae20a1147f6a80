#!/bin/bash
# After a ctest run that failed: runs again, once, each failed test that a list names as one
# that needs a second try, and says why; any other failed test stays a failure. Each try again
# is noted in a log, where make test-windows counts them. Exits 0 when every failed test was
# listed and passed its second try. Usage, in the build tree the run was made in, with the
# run's environment:
#   retry_listed.sh LIST LOG [ctest options]
# LIST has one line a test: its name, ": ", and why it needs a second try (# starts a comment).
set -u
list=$1
log=$2
shift 2
failed_log=Testing/Temporary/LastTestsFailed.log
if [ ! -f "$failed_log" ]; then
  echo "retry_listed: no list of the failed tests in $(pwd)/$failed_log"
  exit 1
fi
failed=$(sed 's/^[0-9]*://' "$failed_log")
status=0
while IFS= read -r name; do
  [ -n "$name" ] || continue
  reason=$(grep -v '^#' "$list" |
    awk -v start="$name: " 'index($0, start) == 1 { print substr($0, length(start) + 1); exit }')
  if [ -z "$reason" ]; then
    echo "retry_listed: $name failed and is not one that needs a second try"
    status=1
    continue
  fi
  echo "retry_listed: trying $name again ($reason)"
  echo "$name: $reason" >>"$log"
  pattern=$(printf '%s' "$name" | sed 's/[][\.*^$/+?(){}|]/\\&/g')
  ctest "$@" -R "^$pattern\$" </dev/null || status=1
done <<<"$failed"
exit "$status"
