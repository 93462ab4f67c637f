# Sourced by the scripts that run the real window (the real-window test, the window
# measurements): a private copy of the run directory's files, and an X server of our own.

# copy_run_files RUN_DIR WORK: the game's files, so a run never touches the player's table.
copy_run_files() {
  cp -r "$1/pics" "$1/sounds" "$1/tovek.cfg" "$1/scor" "$2/"
}

# start_own_xvfb LOG: Xvfb on a display it picks itself (-displayfd, so two runs started at
# once never race for the same number); sets display, xvfb_pid and DISPLAY, and fails when the
# server does not answer within ten seconds.
start_own_xvfb() {
  local number_file="$1.display" n=""
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >"$1" 2>&1 &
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

# stop_started: ends the game and the X server the sourcing script started (by the PIDs it
# keeps in game_pid and xvfb_pid) and waits for them; for its EXIT trap.
stop_started() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
