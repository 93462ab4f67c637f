# Sourced by the scripts that run the real window (the real-window test, the window
# measurements): a private copy of the run directory's files, and an X server of our own.

# copy_run_files RUN_DIR WORK: the game's files, so a run never touches the player's table.
copy_run_files() {
  cp -r "$1/pics" "$1/sounds" "$1/tovek.cfg" "$1/scor" "$2/"
}

# start_own_xvfb LOG: Xvfb on a free display; sets display, xvfb_pid and DISPLAY, and fails
# when the server does not answer within ten seconds.
start_own_xvfb() {
  local n
  for n in $(seq 90 160); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { display=:$n; break; }
  done
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$1" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start" >&2
  return 1
}
