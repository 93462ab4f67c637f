#!/usr/bin/env bash
# The real binary's CPU on a 1920 x 1080 screen (Xvfb, with a window manager so that the
# fullscreen is real) in its own window (1x), doubled (--scale 2) and on the whole screen
# (--fullscreen), in the menu and in a battle, with the X server's share beside the game's.
# The sizes are measured in turn, ROUNDS times over, so that a busy machine weighs on all alike.
#
# Usage: bench/measure_scaling.sh BUILD_DIR [SECONDS] [ROUNDS]
#   SECONDS  each sample's length (default 15); ROUNDS  how often each size is measured (3)
set -euo pipefail

build=$(cd "${1:?usage: measure_scaling.sh BUILD_DIR [SECONDS] [ROUNDS]}" && pwd)
seconds=${2:-15}
rounds=${3:-3}
game=$build/run/irventa
[ -x "$game" ] || { echo "missing $game" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
wm_pid=
game_pid=
cleanup() {
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../scripts/own-xvfb.sh"
copy_run_files "$build/run" "$work"
cd "$work"
start_own_xvfb "$work/xvfb.log" 1920x1080 || exit 1
start_own_wm "$work/wm.log" || exit 1
export SDL_AUDIODRIVER=dummy

hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }

start_game() {  # start_game ARGS...
  rm -f "$work/irventa.cfg"
  IRVENTA_SHOW_RENDERER=1 "$game" "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  win=
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "no window appeared" >&2; exit 1; }
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
  sleep 2
}
stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
}
# A battle as a player fights it: Space held, the ship weaving every half second.
fight() {
  local end
  end=$(awk -v s="$seconds" -v t="$(now)" 'BEGIN { printf "%.3f", t + s }')
  xdotool keydown space
  while awk -v e="$end" -v t="$(now)" 'BEGIN { exit !(t < e) }'; do
    xdotool keydown Left; sleep 0.5; xdotool keyup Left
    xdotool keydown Right; sleep 0.5; xdotool keyup Right
  done
  xdotool keyup space
}
idle() { sleep "$seconds"; }
# sample LABEL COMMAND: appends "LABEL game% x%" to the results
sample() {
  local g0 x0 t0 g1 x1 t1
  g0=$(ticks "$game_pid"); x0=$(ticks "$xvfb_pid"); t0=$(now)
  "${@:2}"
  g1=$(ticks "$game_pid"); x1=$(ticks "$xvfb_pid"); t1=$(now)
  awk -v l="$1" -v g0="$g0" -v g1="$g1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
    'BEGIN { printf "%s %.2f %.2f\n", l, (g1 - g0) / hz / (t1 - t0) * 100, (x1 - x0) / hz / (t1 - t0) * 100 }' \
    >>"$work/results"
}

: >"$work/results"
for round in $(seq "$rounds"); do
  for size in 1x 2x fullscreen; do
    case $size in
      1x) start_game ;;
      2x) start_game --scale 2 ;;
      fullscreen) start_game --fullscreen ;;
    esac
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [ "$round" = 1 ] && echo "$size: window ${WIDTH}x${HEIGHT}, $(sed -n 's/^renderer: //p' "$work/game.log" | head -n 1)"
    sample "$size-menu" idle
    xdotool key Return  # the menu's first item: a new game
    sleep 1
    sample "$size-battle" fight
    stop_game
  done
done

echo "CPU in % of a core, mean (lowest .. highest) of $rounds samples of $seconds s:"
awk '{ n[$1]++; g[$1] += $2; x[$1] += $3
       if (!($1 in glo) || $2 < glo[$1]) glo[$1] = $2; if ($2 > ghi[$1]) ghi[$1] = $2
       if (!($1 in xlo) || $3 < xlo[$1]) xlo[$1] = $3; if ($3 > xhi[$1]) xhi[$1] = $3 }
     END { for (k in n) printf "%-18s game %5.2f (%.2f .. %.2f)   X server %5.2f (%.2f .. %.2f)\n",
           k, g[k] / n[k], glo[k], ghi[k], x[k] / n[k], xlo[k], xhi[k] }' "$work/results" | sort
