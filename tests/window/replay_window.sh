#!/usr/bin/env bash
# Recordings in the real window. "record" plays a game under Xvfb with --record (a battle with
# fire and the arrows at uneven moments, a pause, ships lost, a name typed into the hall of
# fame, a second battle ended by the window's close) and replays the file in irventa-sim, which
# must end in the recorded state; a recording killed half-way must replay up to its last
# second. "show" replays the first recording in the window with --replay: its last picture must
# be the sim's last shot, pixel for pixel, and the hall of fame must stay untouched.
# Usage: replay_window.sh record|show IRVENTA IRVENTA_SIM RUN_DIR WORK
set -euo pipefail
mode=$1
game=$2
sim=$3
rundir=$4
work=$5

source "$(dirname "$0")/../../scripts/own-xvfb.sh"
xvfb_pid=
game_pid=
trap stop_started EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# game_dir DIR [open]: a fresh copy of the run files; "open": a hall of fame that any score
# above 0 enters. The replays run on the ordinary table, which no short game enters: they reach
# the name prompt only by the table the recording carries.
game_dir() {
  rm -rf "$1"
  mkdir -p "$1"
  copy_run_files "$rundir" "$1"
  if [ "${2:-}" = open ]; then
    awk 'NR <= 10 { print } NR > 10 { print 0 }' "$rundir/scor" >"$1/scor"
  fi
}

# wait_until SECONDS COMMAND...: polls until the command succeeds.
wait_until() {
  local limit=$(($1 * 10))
  shift
  for _ in $(seq "$limit"); do "$@" && return 0; sleep 0.1; done
  return 1
}
# The recording notes each change of screen; count how often it reached one.
reached() { [ "$(grep -c "^# GameState $2\$" "$1" 2>/dev/null)" -ge "$3" ]; }
await_screen() {  # await_screen FILE STATE COUNT
  wait_until 30 reached "$@" || fail "the recording never reached GameState $2 (${3}x): $(tail -n 3 "$1")"
}

start_game() {  # start_game DIR ARGS...: the game in DIR; sets game_pid and win
  local dir=$1
  shift
  (cd "$dir" && SDL_AUDIODRIVER=dummy exec "$game" "$@" >game.log 2>&1) &
  game_pid=$!
  win=$(timeout 30 xdotool search --sync --class irventa | head -n 1) || fail "no window appeared"
  # No window manager here: give the window the keyboard ourselves.
  xdotool windowfocus --sync "$win"
}
finish_game() {  # waits for the game to end and checks its exit status
  local status=0
  wait_until 30 eval '! kill -0 "$game_pid" 2>/dev/null' || fail "the game did not end"
  wait "$game_pid" || status=$?
  game_pid=
  [ "$status" = 0 ] || fail "the game exited with status $status: $(cat "$1/game.log")"
}
key() { xdotool key "$@"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

start_own_xvfb "$work/xvfb-$mode.log" || fail "Xvfb did not start"

if [ "$mode" = record ]; then
  rm -f "$work/game.sim" "$work/killed.sim" "$work/final.png"
  game_dir "$work/record" open
  start_game "$work/record" --record ../game.sim
  rec=$work/game.sim
  await_screen "$rec" 1 1
  key Return
  await_screen "$rec" 2 1
  # Fire long enough at the formation above for a score.
  xdotool keydown space
  sleep 1.87
  hold Right 0.23
  sleep 0.11
  hold Left 0.61
  sleep 1.29
  xdotool keydown Right
  sleep 0.17
  key p  # the pause, with fire and Right still held
  sleep 0.7
  key p
  sleep 0.43
  xdotool keyup Right
  sleep 0.5
  xdotool keyup space
  # F2 blows the ship up, again and again while it is held, until the game is over.
  xdotool keydown F2
  await_screen "$rec" 3 1
  xdotool keyup F2
  key Return
  await_screen "$rec" 4 1
  sleep 0.3
  xdotool type --delay 90 ujhjlc
  sleep 0.2
  key BackSpace
  key Return  # the name goes into the table
  sleep 0.8
  key Return  # back to the menu
  await_screen "$rec" 1 2
  key Return
  await_screen "$rec" 2 2
  xdotool keydown space
  sleep 0.9
  hold Left 0.34
  sleep 1.3
  xdotool keyup space
  sleep 0.6
  # The window is closed mid-battle (SDL turns the signal into a close), as the close box would.
  kill -TERM "$game_pid"
  finish_game "$work/record"
  grep -q '^close$' "$rec" || fail "the close is not in the recording"
  grep -q '^expect PlayerName == "город"$' "$rec" || fail "the typed name is not the one expected"
  grep -q '^expect GameState == 2$' "$rec" || fail "the recording does not end in the battle"
  grep -q '^busy ' "$rec" || fail "no batch of the window was recorded at its own time"

  # The sim replays it to the same state (the recording's own expect lines) and shoots it.
  game_dir "$work/sim"
  { cat "$rec"; echo "shot final.png"; } >"$work/sim/game.sim"
  "$sim" --trusted --workdir "$work/sim" "$work/sim/game.sim" || fail "the sim did not replay the recording to its end state"
  mv "$work/sim/final.png" "$work/final.png"

  # A recording killed half-way replays up to its last second.
  game_dir "$work/killed" open
  start_game "$work/killed" --record ../killed.sim
  await_screen "$work/killed.sim" 1 1
  key Return
  await_screen "$work/killed.sim" 2 1
  xdotool keydown space
  sleep 3
  kill -KILL "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  xdotool keyup space
  grep -q '^expect' "$work/killed.sim" && fail "a killed recording holds end lines"
  game_dir "$work/sim"
  grep -q '^down Space$' "$work/killed.sim" || fail "the killed recording lost what it had written before the kill"
  { cat "$work/killed.sim"; echo "expect GameState == 2"; echo "expect GameClock > 0.2"; } >"$work/sim/killed.sim"
  "$sim" --workdir "$work/sim" "$work/sim/killed.sim" || fail "the killed recording did not replay its battle"
  echo "replay record: all checks passed"
  exit 0
fi

[ -f "$work/game.sim" ] && [ -f "$work/final.png" ] || fail "no recording to show (the record test goes first)"
game_dir "$work/show"
cp "$work/show/scor" "$work/scor.before"
start_game "$work/show" --replay ../game.sim
caption_ends() { case "$(xdotool getwindowname "$win")" in *"повтор окончен") return 0 ;; esac; return 1; }
# The replay runs at the game's speed: as long as the recorded game, and longer on a busy
# machine.
wait_until 240 caption_ends || fail "the replay did not come to its end ($(xdotool getwindowname "$win"))"
eval "$(xdotool getwindowgeometry --shell "$win")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/show/window.png"
diff=$({ compare -metric AE "$work/show/window.png" "$work/final.png" null: 2>&1 || true; })
[ "$diff" = 0 ] || fail "the window's last picture differs from the sim's in $diff pixels"
cmp -s "$work/show/scor" "$work/scor.before" || fail "the replay wrote the hall of fame"
key Escape
finish_game "$work/show"
echo "replay show: all checks passed"
