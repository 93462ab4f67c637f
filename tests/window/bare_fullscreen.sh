#!/usr/bin/env bash
# The real binary on an X server without a window manager (a bare xinit, a kiosk), where no one
# acts on a request for the whole screen: `--fullscreen` fills the 1280 x 720 screen from its
# top-left corner with the picture's shape kept, F11 gives the window its own place and size
# back, and F11 again fills the screen again.
# Usage: bare_fullscreen.sh IRVENTA_BINARY RUN_DIR
set -euo pipefail
game=$1 rundir=$2
source "$(dirname "$0")/../../scripts/own-xvfb.sh"
work=$(mktemp -d) xvfb_pid= game_pid=
trap 'stop_started; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
copy_run_files "$rundir" "$work"
start_own_xvfb "$work/xvfb.log" 1280x720 || fail "Xvfb did not start"

(cd "$work" && SDL_AUDIODRIVER=dummy exec "$game" --fullscreen >"$work/game.log" 2>&1) &
game_pid=$!
win=$(timeout 15 xdotool search --sync --class irventa | head -n 1) || fail "no window appeared"
# No window manager: the window takes the keyboard itself.
xdotool windowfocus --sync "$win"

# wait_place X Y W H: until the window stands there with that size.
wait_place() {
  local info
  for _ in $(seq 50); do
    info=$(xwininfo -id "$win")
    X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
    WIDTH=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
    HEIGHT=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
    [ "$X $Y $WIDTH $HEIGHT" = "$*" ] && return 0
    sleep 0.1
  done
  fail "the window is ${WIDTH}x${HEIGHT} at $X,$Y, not $3x$4 at $1,$2"
}
# mean brightness (0..1) of a box of the screen: mean W H X Y
mean() {
  import -window root -crop "$1x$2+$3+$4" +repage "$work/box.png"
  convert "$work/box.png" -colorspace gray -format '%[fx:mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

wait_place 0 0 1280 720
sleep 1.5
# The picture 1027 x 720 in the middle, black bars of 126 and 127 columns on either side.
above "$(mean 1000 700 140 10)" 0.02 || fail "the fullscreen menu is black"
above 0.01 "$(mean 120 720 0 0)" || fail "no black bar left of the fullscreen picture"
above 0.01 "$(mean 120 720 1160 0)" || fail "no black bar right of the fullscreen picture"

xdotool key F11
wait_place 262 215 642 450
grep -qx 'fullscreen = off' "$work/irventa.cfg" || fail "the window is not remembered"
xdotool key F11
wait_place 0 0 1280 720

escape_ends_game || exit 1
echo "fullscreen without a window manager: all checks passed"
