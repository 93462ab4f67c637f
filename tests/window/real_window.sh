#!/usr/bin/env bash
# Plays the real binary in a real X server, as a player would: the title and menu, the menu
# cursor, a battle, the fire key, the pause, back to the menu, and Esc closing the program.
# Usage: real_window.sh IRVENTA_BINARY RUN_DIR
set -euo pipefail
game=$1
rundir=$2

source "$(dirname "$0")/../../scripts/own-xvfb.sh"
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

copy_run_files "$rundir" "$work"
start_own_xvfb "$work/xvfb.log" || fail "Xvfb did not start"

# No sound device here: SDL's dummy audio driver plays into nothing.
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$game" >"$work/game.log" 2>&1) &
game_pid=$!

win=$(timeout 15 xdotool search --sync --class irventa | head -n 1) || fail "no window appeared"
[ "$(xdotool getwindowname "$win")" = 'Ирвента' ] || fail "the window's caption is not Ирвента"
# No window manager here: give the window the keyboard ourselves; keys then go through
# XTEST as real key presses (synthetic events carry no typed text).
xdotool windowfocus --sync "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 642 ] && [ "$HEIGHT" = 450 ] || fail "window is ${WIDTH}x${HEIGHT}, not 642x450"

shot() {  # shot NAME: the window's client area as NAME.png
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$1.png"
}
# mean brightness (0..1) of a box of a shot: box W H X Y
mean() { convert "$work/$1.png" -crop "$2x$3+$4+$5" +repage -colorspace gray -format '%[fx:mean]' info:; }
# how much two shots differ in a box (0..1): differ A B W H X Y
# (compare exits 1 when the pictures differ, which is an answer here, not a failure)
differ() {
  { compare -metric MAE "$work/$1.png[$3x$4+$5+$6]" "$work/$2.png[$3x$4+$5+$6]" null: 2>&1 || true; } |
    sed -E 's/.*\(([0-9.e+-]+)\).*/\1/'
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
key() { xdotool key "$@"; sleep 0.4; }

sleep 1.5
# A first typed key in a fresh X server may arrive before its key mapping has settled; "p"
# does nothing in the menu, so it is a safe first key.
key p
shot menu
above "$(mean menu 642 450 0 0)" 0.02 || fail "the title and menu are black"

key Down
shot menu2
above "$(differ menu menu2 300 200 220 200)" 0.001 || fail "Down did not move the menu highlight"
key Up

key Return
sleep 0.8
shot battle
above "$(mean battle 500 200 0 0)" 0.005 || fail "no enemies in the upper field"
above "$(mean battle 500 50 0 395)" 0.005 || fail "no ship at the bottom of the field"
above "$(mean battle 142 220 500 10)" 0.01 || fail "no letters in the status panel"

# "p" pauses while the wave's warning still holds the attacks back, so the ship is surely
# alive: the logic stops, so the field outside the banner stands still while the banner
# itself pulses.
key p
sleep 0.5
shot paused1
sleep 0.35
shot paused2
banner=$(differ paused1 paused2 80 30 210 170)
field=$(differ paused1 paused2 500 150 0 0)
above "$banner" 0.002 || fail "no pause banner pulsing ($banner)"
above 0.002 "$field" || fail "the field kept moving while paused ($field)"
key p  # and on again

# Holding Space fires: the shell count on the panel changes.
shot before_fire
xdotool keydown space; sleep 1.5; xdotool keyup space
sleep 0.3
shot after_fire
above "$(differ before_fire after_fire 142 30 500 135)" 0.001 || fail "Space did not fire (shell count unchanged)"

key Escape
sleep 0.5
shot menu_again
above 0.01 "$(differ menu menu_again 642 450 0 0)" || fail "Esc did not return to the menu"

escape_ends_game || exit 1
echo "real window: all checks passed"
