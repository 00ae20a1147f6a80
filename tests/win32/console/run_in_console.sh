#!/bin/sh
# Runs a Windows test binary under wine inside an 80x25 tmux window, so that it has a console
# to draw on (wine makes the tmux window its console only while standard output is the
# terminal), and passes on the test's report and exit status; a test that skips there fails.
# A start that wine itself failed (a failure status at once, and no report) is tried again, at
# most twice, each said with its reason and noted in WINE_RETRY_LOG as wine_start.sh does. Usage:
#   run_in_console.sh WINE TEST.exe [gtest options]
# WINEPREFIX and the rest of wine's environment come from the caller.
wine=$1
test=$(realpath "$2") || exit 1
shift 2
work=$(mktemp -d) || exit 1
socket="vornel-console-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
printf '%s\n' "$@" >"$work/args"
# The report goes to a file beside it, as the test's output stays on the console.
run_once() {
  rm -f "$work/rc" "$work/report.xml"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$work' && xargs -d '\n' -a args '$wine' '$test' --gtest_output=xml:report.xml; echo \$? >rc" ||
    exit 1
  waited=0
  while [ ! -f "$work/rc" ] && [ "$waited" -lt 1200 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  [ -f "$work/rc" ] || { echo "the test did not end within two minutes"; exit 1; }
  status=$(cat "$work/rc")
  tmux -L "$socket" kill-server 2>/dev/null
}
# Within this many tenths of a second, a failure with no report is wine's, not the test's.
quick=20
try=1
while :; do
  run_once
  if [ "$status" = 0 ] || [ -f "$work/report.xml" ] || [ "$waited" -ge "$quick" ] ||
    [ "$try" -ge 3 ]; then
    break
  fi
  reason="wine did not start $(basename "$test") in the console window: status $status,"
  reason="$reason no report, after about $((waited * 100)) ms"
  echo "run_in_console: try $try of 3 failed ($reason); trying again"
  if [ -n "${WINE_RETRY_LOG:-}" ]; then
    echo "$(basename "$test") $* (in a console window): $reason" >>"$WINE_RETRY_LOG"
  fi
  try=$((try + 1))
done
if [ -f "$work/report.xml" ]; then
  # One line a test: its name and status, and every failure's message.
  grep -E '<testcase|<failure|<skipped' "$work/report.xml" |
    sed -e 's/^ *<testcase name="\([^"]*\)".*result="\([^"]*\)".*/\1: \2/' \
        -e 's/^ *<\(failure\|skipped\) message="\([^"]*\)".*/    \2/'
  # In the console nothing may skip for want of one.
  if grep -q '<skipped' "$work/report.xml"; then
    echo "a test skipped inside the console window"
    status=1
  fi
else
  echo "no report from $test (exit status $status)"
  [ "$status" = 0 ] && status=1
fi
exit "$status"
