#!/usr/bin/env bash
# The real binary's command line, without a display: --help and --version answer and end with
# status 0, anything it does not know prints the usage and ends with status 2, before any window.
# Usage: binary_arguments.sh IRVENTA_BINARY
set -uo pipefail
game=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY

out=$("$game" --help 2>&1); status=$?
[ "$status" = 0 ] || fail "--help ended with $status"
for word in "usage: irventa" --scale --fullscreen --windowed --version autopause smooth F11 Alt+Enter Start Back; do
  grep -qF -- "$word" <<<"$out" || fail "--help does not mention $word"
done

out=$("$game" --version); status=$?
[ "$status" = 0 ] && [[ "$out" == "irventa "* ]] || fail "--version said '$out' with status $status"

for args in "--bogus" "--scale 9" "--scale" "save.dat" "--fullscreen --scale=x"; do
  # shellcheck disable=SC2086
  err=$("$game" $args 2>&1 >/dev/null); status=$?
  [ "$status" = 2 ] || fail "'$args' ended with $status, not 2"
  grep -q "^usage: irventa" <<<"$err" || fail "'$args' printed no usage: $err"
done
echo "command line: all checks passed"
