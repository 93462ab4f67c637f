#!/usr/bin/env bash
# The ear's side of the game, measured from outside on SDL's disk driver, with every mixed block
# timed as it is handed over (bin/libblock_clock.so preloaded, bench/block_clock.cpp):
#
#   latency: the real binary in its menu with the music off (F4), Down pressed PRESSES times
#            through XTest (bin/ear_probe keys); for each press the time from the press taken by
#            the X server to the first block that sounds its click (bin/ear_probe latency).
#   soak:    bin/irventa-bench (the game with a ship that lasts) fighting for MINUTES, Space held
#            and the ship weaving, missiles and the torpedo launched; with --load N, N busy loops
#            beside it for the whole run. Every interval between two blocks is checked against a
#            device that holds two blocks (bin/ear_probe gaps): a gap is a block that came later
#            than that device could play on without it.
#
# Starts its own Xvfb and ends every process it started.
#
# Usage: bench/measure_ear.sh BUILD_DIR latency [PRESSES]
#        bench/measure_ear.sh BUILD_DIR soak [MINUTES] [--load N]
# With KEEP=DIR in the environment, the logs of blocks and presses are kept there.
set -euo pipefail
build=$(cd "${1:?usage: measure_ear.sh BUILD_DIR latency|soak ...}" && pwd)
mode=${2:?usage: measure_ear.sh BUILD_DIR latency|soak ...}
shift 2
probe=$build/bin/ear_probe
clock=$build/bin/libblock_clock.so
for f in "$probe" "$clock" "$build/run/irventa" "$build/bin/irventa-bench"; do
  [ -e "$f" ] || { echo "missing $f (build the ear_probe, block_clock and irventa-bench targets)" >&2; exit 2; }
done

keep=${KEEP:-}
work=$(mktemp -d)
xvfb_pid=
game_pid=
load_pids=()
source "$(dirname "$0")/../scripts/own-xvfb.sh"
source "$(dirname "$0")/battle_keys.sh"
cleanup() {
  for p in "${load_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT
copy_run_files "$build/run" "$work"
start_own_xvfb "$work/xvfb.log" || exit 1

# start_game PROGRAM: the program in the work folder, its blocks timed into $work/blocks.txt.
start_game() {
  (cd "$work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null LD_PRELOAD="$clock" \
    BLOCK_CLOCK_LOG="$work/blocks.txt" exec "$1" >"$work/game.log" 2>&1) &
  game_pid=$!
  win=$(timeout 15 xdotool search --sync --class irventa | head -n 1)
  xdotool windowfocus --sync "$win"
}
# end_game: Esc until the game closes (from a battle, the menu or another screen), or SIGTERM.
end_game() {
  for _ in 1 2 3 4; do
    kill -0 "$game_pid" 2>/dev/null || break
    xdotool key Escape
    sleep 0.7
  done
  kill -0 "$game_pid" 2>/dev/null && kill -TERM "$game_pid"
  wait "$game_pid" || true
  game_pid=
  [ -n "$keep" ] && cp "$work"/*.txt "$keep"/ || true
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
case $mode in
  latency)
    presses=${1:-60}
    start_game "$build/run/irventa"
    sleep 3  # the title tune
    xdotool key F4
    sleep 0.5
    "$probe" keys "$presses" "$work/keys.txt"
    end_game
    "$probe" latency "$work/keys.txt" "$work/blocks.txt" | tail -n 1
    ;;
  soak)
    minutes=${1:-10}
    load=0
    [ "${2:-}" = --load ] && load=${3:?--load N}
    for ((i = 0; i < load; i++)); do
      bash -c 'while :; do :; done' &
      load_pids+=($!)
    done
    start_game "$build/bin/irventa-bench"
    fight_battle $((minutes * 60))
    # The mixing thread's share of a core over the run (SDL names it SDLAudioP…).
    ticks=$(getconf CLK_TCK)
    for task in /proc/"$game_pid"/task/*; do
      case $(cat "$task/comm") in
        SDLAudio*)
          awk -v t="$ticks" -v s="$((minutes * 60))" \
            '{ printf "mixing thread: %.2f %% of a core, nice %d\n", 100 * ($14 + $15) / t / s, $19 }' "$task/stat"
          ;;
      esac
    done
    echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end, with $load busy loops of ours"
    end_game
    "$probe" gaps "$work/blocks.txt" | tail -n 20
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
