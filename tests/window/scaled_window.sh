#!/usr/bin/env bash
# The real binary on a 1920 x 1080 screen with a window manager: `--scale 2` opens a 1284 x 900
# window whose picture is the game's own pixel for pixel, each an exact 2 x 2 square; F11 fills
# the screen with the picture's shape kept and goes back; a resize through the window manager
# rescales without distorting; the fullscreen is remembered in irventa.cfg.
# Usage: scaled_window.sh IRVENTA_BINARY RUN_DIR
set -euo pipefail
game=$1
rundir=$2

work=$(mktemp -d)
xvfb_pid=
wm_pid=
game_pid=
cleanup() {
  stop_started
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "$0")/../../scripts/own-xvfb.sh"
copy_run_files "$rundir" "$work"
start_own_xvfb "$work/xvfb.log" 1920x1080 || fail "Xvfb did not start"
start_own_wm "$work/wm.log" || fail "the window manager did not start"

(cd "$work" && SDL_AUDIODRIVER=dummy exec "$game" --scale 2 >"$work/game.log" 2>&1) &
game_pid=$!

win=$(timeout 15 xdotool search --sync --class irventa | head -n 1) || fail "no window appeared"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# The client area's place on the screen (xdotool's geometry counts the frame of a window
# manager in).
geometry() {
  local info
  info=$(xwininfo -id "$win")
  X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
  WIDTH=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
  HEIGHT=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
}
# wait_size W H: until the window has that size (the window manager takes its time)
wait_size() {
  for _ in $(seq 50); do
    geometry
    [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && return 0
    sleep 0.1
  done
  fail "the window is ${WIDTH}x${HEIGHT}, not $1x$2"
}
# remembered VALUE: irventa.cfg says the fullscreen is VALUE (the save follows the switch, and
# reaches the disk before it is renamed into place)
remembered() {
  for _ in $(seq 50); do
    grep -qx "fullscreen = $1" "$work/irventa.cfg" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# shot NAME: the window's client area as NAME.png, once the picture has settled
shot() {
  sleep 0.8
  geometry
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$1.png"
}
# how much two pictures of one size differ (0..1)
differ() {
  { compare -metric MAE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; } |
    sed -E 's/.*\(([0-9.e+-]+)\).*/\1/'
}
# mean brightness (0..1) of a box of a shot: box NAME W H X Y
mean() { convert "$work/$1.png" -crop "$2x$3+$4+$5" +repage -colorspace gray -format '%[fx:mean]' info:; }
# the box W H X Y of a shot scaled back to 642 x 450: cut NAME W H X Y OUT
cut() { convert "$work/$1.png" -crop "$2x$3+$4+$5" +repage -resize '642x450!' "$work/$6.png"; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

wait_size 1284 900
sleep 1.5
shot twice
above "$(mean twice 1284 900 0 0)" 0.02 || fail "the doubled menu is black"

# At the picture's own size the window shows the picture as the game draws it; the doubled
# window showed the very same pixels, each as a 2 x 2 square.
xdotool windowsize "$win" 642 450
wait_size 642 450
shot once
convert "$work/twice.png" -sample '50%' "$work/twice_halved.png"
sharp=$(differ once twice_halved)
echo "sharp: $sharp"
above 0.002 "$sharp" || fail "the doubled picture is not the game's own, sharp and whole ($sharp)"

xdotool key F11
wait_size 1920 1080
shot full
# The picture 1541 x 1080 in the middle, black bars of 189 and 190 columns on either side.
above 0.01 "$(mean full 189 1080 0 0)" || fail "no black bar left of the fullscreen picture"
above 0.01 "$(mean full 190 1080 1730 0)" || fail "no black bar right of the fullscreen picture"
cut full 1541 1080 189 0 full_back
shape=$(differ once full_back)
echo "fullscreen shape: $shape"
above 0.04 "$shape" || fail "the fullscreen picture is not the game's, its shape kept ($shape)"
remembered on || fail "the fullscreen is not remembered"

xdotool key F11
wait_size 642 450
remembered off || fail "the window is not remembered"

# A wide window: the picture 571 x 400 in the middle, bars left and right.
xdotool windowsize "$win" 900 400
wait_size 900 400
shot wide
above 0.01 "$(mean wide 164 400 0 0)" || fail "no black bar left of the wide window's picture"
above 0.01 "$(mean wide 165 400 735 0)" || fail "no black bar right of the wide window's picture"
cut wide 571 400 164 0 wide_back
shape=$(differ once wide_back)
echo "resized shape: $shape"
above 0.04 "$shape" || fail "the resized picture is distorted ($shape)"

escape_ends_game || exit 1
echo "scaled window: all checks passed"
