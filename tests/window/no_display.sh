#!/usr/bin/env bash
# Without a display the real binary says so and ends with status 1, where SDL would otherwise
# run it unseen on a driver that shows nothing; a video driver the player names is still used.
# Usage: no_display.sh IRVENTA_BINARY RUN_DIR
set -euo pipefail
game=$1
rundir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "$0")/../../scripts/own-xvfb.sh"
copy_run_files "$rundir" "$work"
cd "$work"

# As over plain ssh: no X display, no Wayland, no driver asked for.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 10 "$game" >out.log 2>err.log || status=$?
[ "$status" -eq 1 ] || fail "exit status $status without a display, expected 1; stderr: $(cat err.log)"
grep -q "Cannot open the window: no display" err.log ||
  fail "no message without a display; stderr: $(cat err.log)"

# Asked for by name, the offscreen driver is taken: the game runs until it is stopped.
for driver in offscreen dummy; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=$driver SDL_AUDIODRIVER=dummy \
    timeout 3 "$game" >out.log 2>err.log || status=$?
  [ "$status" -eq 124 ] || fail "SDL_VIDEODRIVER=$driver: exit status $status, expected it to run on; stderr: $(cat err.log)"
  ! grep -q "no display" err.log || fail "SDL_VIDEODRIVER=$driver refused: $(cat err.log)"
done
echo "no display: refused with the message; a named driver runs"
