#!/usr/bin/env bash
# The real binary in a real X server, measured from outside: the start-up to the first picture,
# the renderer it picks, its CPU use in the menu and in a battle with the X server's share
# beside it, and its peak memory. Starts its own Xvfb on a free display and ends every process
# it started.
#
# Usage: bench/measure_window.sh BUILD_DIR [SECONDS] [--with-opengl]
#   BUILD_DIR     a build of the project (its run/irventa, run/ files and bin/game_window_probe)
#   SECONDS       how long each CPU sample runs (default 20)
#   --with-opengl also measures menu and battle with SDL's OpenGL renderer forced on, for
#                 comparison with the renderer the game picks
#
# Sound: SDL's dummy audio driver. The game still opens its 26 channels and decodes every file
# into them, and the dummy device pulls the mixed sound at the device's pace, so loading and
# mixing are counted; only the sound card is missing, whose cost depends on the desktop's sound
# server rather than on the game.
set -euo pipefail

build=${1:?usage: measure_window.sh BUILD_DIR [SECONDS] [--with-opengl]}
seconds=20
with_opengl=0
for a in "${@:2}"; do
  case $a in
    --with-opengl) with_opengl=1 ;;
    *) seconds=$a ;;
  esac
done
build=$(cd "$build" && pwd)
game=$build/run/irventa
probe=$build/bin/game_window_probe
for f in "$game" "$probe"; do
  [ -x "$f" ] || { echo "missing $f (build the irventa and game_window_probe targets)" >&2; exit 2; }
done
for t in Xvfb xdotool; do
  command -v $t >/dev/null || { echo "missing $t (scripts/setup.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../scripts/own-xvfb.sh"
copy_run_files "$build/run" "$work"
cd "$work"
start_own_xvfb "$work/xvfb.log" || exit 1
export SDL_AUDIODRIVER=dummy

ticks_per_s=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }
percent() {  # percent TICKS0 TICKS1 T0 T1
  awk -v a="$1" -v b="$2" -v t0="$3" -v t1="$4" -v hz="$ticks_per_s" \
    'BEGIN { printf "%.1f", (b - a) / hz / (t1 - t0) * 100 }'
}

echo "display $display, CPU samples of ${seconds} s"

# Start-up: exec to the first picture that is not all black, ten times.
: >"$work/startup.txt"
for _ in $(seq 10); do
  "$probe" --timeout 10 "$game" >>"$work/startup.txt" 2>>"$work/probe.log" || true
done
awk '$6 >= 0 { w[++n] = $2; m[n] = $4; p[n] = $6 }
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    if (!n) { print "start-up: no picture appeared"; exit }
    lo = hi = p[1]; for (i = 1; i <= n; i++) { if (p[i] < lo) lo = p[i]; if (p[i] > hi) hi = p[i] }
    printf "start-up to the first picture: median %.1f ms (%.1f .. %.1f over %d runs); window made %.1f ms, mapped %.1f ms\n",
      median(p, n), lo, hi, n, median(w, n), median(m, n)
  }' "$work/startup.txt"

# The renderer the game picks here (the game prints it when asked; it changes nothing else).
IRVENTA_SHOW_RENDERER=1 timeout 3 "$game" >"$work/renderer.log" 2>&1 || true
echo "renderer picked: $(sed -n 's/^renderer: //p' "$work/renderer.log" | head -n 1)"

start_game() {
  "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  win=
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "no window appeared" >&2; exit 1; }
  xdotool windowfocus --sync "$win" >/dev/null 2>&1 || true
  sleep 2  # start-up over, the menu settled
}
stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
}

# Prints "game G% X X%" over SECONDS while the command given runs the session.
sample() {
  local g0 x0 t0 g1 x1 t1
  g0=$(cpu_ticks "$game_pid"); x0=$(cpu_ticks "$xvfb_pid"); t0=$(now)
  "$@"
  g1=$(cpu_ticks "$game_pid"); x1=$(cpu_ticks "$xvfb_pid"); t1=$(now)
  echo "game $(percent "$g0" "$g1" "$t0" "$t1") % of a core, X server $(percent "$x0" "$x1" "$t0" "$t1") %"
}
idle() { sleep "$seconds"; }
# A battle as a player fights it: Space held, the ship weaving left and right every second.
fight() {
  local end
  end=$(awk -v s="$seconds" -v t="$(now)" 'BEGIN { printf "%.3f", t + s }')
  xdotool keydown --window "$win" space
  while awk -v e="$end" -v t="$(now)" 'BEGIN { exit !(t < e) }'; do
    xdotool keydown --window "$win" Left; sleep 0.5; xdotool keyup --window "$win" Left
    xdotool keydown --window "$win" Right; sleep 0.5; xdotool keyup --window "$win" Right
  done
  xdotool keyup --window "$win" space
}

measure_session() {  # measure_session LABEL
  start_game
  echo "$1 menu: $(sample idle)"
  xdotool key --window "$win" Return  # the menu's first item: a new game
  sleep 1
  echo "$1 battle: $(sample fight)"
  echo "$1 peak memory: $(awk '/^VmHWM/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$game_pid/status")"
  stop_game
}

measure_session "game"
if [ "$with_opengl" = 1 ]; then
  SDL_RENDER_DRIVER=opengl measure_session "forced opengl"
fi
