#!/bin/sh
# Runs a Windows program under wine for ctest (the emulator of the Windows build) and passes on
# its output and exit status. Under a heavy load wine now and then fails to start a program at
# all: it ends at once with a failure status and not a byte of output. Only that run is tried
# again, at most twice; each try again is said on the test's output with its reason and, when
# WINE_RETRY_LOG names a file, noted there, where make test-windows counts them. A program that
# started and failed is a failure as it is. Usage:
#   wine_start.sh PROGRAM.exe [arguments]
# WINEPREFIX and the rest of wine's environment come from the caller; WINE names wine's loader
# (default /usr/lib/wine/wine64).
wine=${WINE:-/usr/lib/wine/wine64}
out=$(mktemp) || exit 1
err=$(mktemp) || exit 1
trap 'rm -f "$out" "$err"' EXIT
# A start that fails this quickly (in milliseconds) with no output is wine's, not the program's.
quick=2000
try=1
while :; do
  started=$(date +%s%N)
  "$wine" "$@" >"$out" 2>"$err"
  status=$?
  took=$((($(date +%s%N) - started) / 1000000))
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$took" -ge "$quick" ] ||
    [ "$try" -ge 3 ]; then
    break
  fi
  reason="wine did not start $(basename "$1"): status $status, no output, after $took ms"
  echo "wine_start: try $try of 3 failed ($reason); trying again" >&2
  if [ -n "${WINE_RETRY_LOG:-}" ]; then
    echo "$(basename "$1") $(echo "$*" | sed 's/^[^ ]* *//'): $reason" >>"$WINE_RETRY_LOG"
  fi
  try=$((try + 1))
done
cat "$out"
cat "$err" >&2
exit "$status"
