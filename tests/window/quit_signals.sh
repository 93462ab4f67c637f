#!/usr/bin/env bash
# The real binary is told to end (SIGTERM, SIGINT, SIGHUP): it closes as the window's close does,
# within a second or two, also while an error box stands open, and leaves no box behind; a
# SIGPIPE does not end it.
# Usage: quit_signals.sh IRVENTA_BINARY RUN_DIR
set -euo pipefail
game=$1
rundir=$2

work=$(mktemp -d)
xvfb_pid=
game_pid=
source "$(dirname "$0")/../../scripts/own-xvfb.sh"
cleanup() {
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  cat "$work/game.log" >&2 || true
  exit 1
}

start_own_xvfb "$work/xvfb.log" || fail "Xvfb did not start"

# start_game DIR: the game in DIR, in the background.
start_game() {
  (cd "$1" && SDL_AUDIODRIVER=dummy exec "$game" >"$work/game.log" 2>&1) &
  game_pid=$!
}
# ends_within SECONDS: the game has ended by then; its exit status is in $status.
ends_within() {
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      status=0
      wait "$game_pid" || status=$?
      game_pid=
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# 1. SIGTERM while the error box of a failed start-up stands open.
mkdir "$work/broken"
copy_run_files "$rundir" "$work/broken"
rm "$work/broken/pics/list3.dxg"
mkfifo "$work/broken/pics/list3.dxg"
start_game "$work/broken"
for _ in $(seq 100); do grep -q 'list3.dxg' "$work/game.log" 2>/dev/null && break; sleep 0.1; done
grep -q 'Cannot read file "pics/list3.dxg". Not a regular file' "$work/game.log" ||
  fail "the FIFO in place of an image list was not reported"
# The box is a window of its own process, a child of the game.
box=
for _ in $(seq 100); do
  box=$(ps -o pid= --ppid "$game_pid" | tr -d ' ' || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no error box appeared"
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended before it was told to"
kill -TERM "$game_pid"
ends_within 5 || fail "SIGTERM did not end the game while its error box was open"
[ "$status" -eq 0 ] || fail "the game ended with status $status after SIGTERM"
kill -0 "$box" 2>/dev/null && fail "the error box outlived the game"
echo "ok: SIGTERM under an error box"

# 2. SIGINT in the middle of a battle.
mkdir "$work/battle"
copy_run_files "$rundir" "$work/battle"
start_game "$work/battle"
win=$(timeout 15 xdotool search --sync --class irventa | head -n 1) || fail "no window appeared"
xdotool windowfocus --sync "$win"
sleep 1
xdotool key p Return
sleep 1.5
kill -INT "$game_pid"
ends_within 5 || fail "SIGINT did not end the game in a battle"
[ "$status" -eq 0 ] || fail "the game ended with status $status after SIGINT"
cmp -s "$work/battle/scor" "$rundir/scor" || fail "the hall of fame changed"
echo "ok: SIGINT in a battle"

# 3. SIGPIPE is no reason to end; SIGHUP (the terminal gone) ends the game as SIGTERM does, and
# a recording gets its last lines.
mkdir "$work/hangup"
copy_run_files "$rundir" "$work/hangup"
(cd "$work/hangup" && SDL_AUDIODRIVER=dummy exec "$game" --record game.sim >"$work/game.log" 2>&1) &
game_pid=$!
win=$(timeout 15 xdotool search --sync --class irventa | head -n 1) || fail "no window appeared"
xdotool windowfocus --sync "$win"
sleep 1
kill -PIPE "$game_pid"
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "SIGPIPE ended the game"
kill -HUP "$game_pid"
ends_within 5 || fail "SIGHUP did not end the game"
[ "$status" -eq 0 ] || fail "the game ended with status $status after SIGHUP"
grep -q '^expect GameState == 1' "$work/hangup/game.sim" ||
  fail "the recording has not its last lines: $(tail -3 "$work/hangup/game.sim")"
echo "ok: SIGPIPE ignored, SIGHUP ends the game and its recording"
