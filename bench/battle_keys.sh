# Sourced by the sound measurements that fight a battle in the real window (bench/measure_mix.sh,
# bench/measure_ear.sh).

# fight_battle SECONDS: from the title, a game started and its battle fought for about SECONDS
# with Space held, the ship weaving left and right, a missile and the torpedo launched in turn;
# Space is let go at the end.
fight_battle() {
  sleep 3  # the title tune
  xdotool key p Return
  sleep 1
  xdotool keydown space
  for ((t = 0; t < $1; t += 2)); do
    xdotool keydown Left
    sleep 0.7
    xdotool keyup Left keydown Right
    sleep 0.7
    xdotool keyup Right
    case $((t % 8)) in
      0) xdotool key 1 ;;
      4) xdotool key 2 ;;
    esac
    sleep 0.6
  done
  xdotool keyup space
}
