# Sourced by the scripts that run the real window (the real-window test, the window
# measurements): a private copy of the run directory's files, and an X server of our own.

# copy_run_files RUN_DIR WORK: the game's files, so a run never touches the player's table.
copy_run_files() {
  cp -r "$1/pics" "$1/sounds" "$1/tovek.cfg" "$1/scor" "$2/"
}

# start_own_xvfb LOG [WIDTHxHEIGHT]: Xvfb on a display it picks itself (-displayfd, so two
# runs started at once never race for the same number), with a screen of that size (1024x768
# unless given); sets display, xvfb_pid and DISPLAY, and fails when the server does not answer
# within ten seconds.
start_own_xvfb() {
  local number_file="$1.display" n="" size="${2:-1024x768}"
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" >"$1" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    n=$(head -n 1 "$number_file" 2>/dev/null)
    [ -n "$n" ] && break
    sleep 0.1
  done
  if [ -n "$n" ]; then
    display=:$n
    export DISPLAY=$display
    for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && return 0; sleep 0.1; done
  fi
  echo "Xvfb did not start" >&2
  return 1
}

# stop_started: ends the game, the window manager and the X server the sourcing script started
# (by the PIDs it keeps in game_pid, wm_pid and xvfb_pid) and waits for them; for its EXIT trap.
stop_started() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}

# start_own_wm LOG: a window manager (openbox) on the X server of start_own_xvfb, for what only
# a window manager does (fullscreen, resizing through it); sets wm_pid, and fails when it has
# not taken the screen within ten seconds.
start_own_wm() {
  openbox --sm-disable >"$1" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "the window manager did not start" >&2
  return 1
}

# escape_ends_game: Esc in the menu ends the game of game_pid within five seconds and with
# status 0; clears game_pid. Says what went wrong and fails otherwise.
escape_ends_game() {
  local status=0
  xdotool key Escape
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "FAIL: Esc in the menu did not close the program" >&2
    return 1
  fi
  wait "$game_pid" || status=$?
  game_pid=
  [ "$status" = 0 ] || { echo "FAIL: the program exited with status $status" >&2; return 1; }
}
