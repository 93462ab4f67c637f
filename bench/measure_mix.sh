#!/usr/bin/env bash
# The sound mix as SDL writes it with SDL_AUDIODRIVER=disk: the real binary through the menu and
# half a minute of battle (fire held, the ship moving, missiles and the torpedo launched), and
# every sound of the game at once (bin/mix_probe). For each capture: the samples at full scale
# and the loudest second's peak. Starts its own Xvfb and ends every process it started.
#
# Usage: bench/measure_mix.sh BUILD_DIR [BATTLE_SECONDS]
set -euo pipefail
build=$(cd "${1:?usage: measure_mix.sh BUILD_DIR [BATTLE_SECONDS]}" && pwd)
seconds=${2:-30}
game=$build/run/irventa
probe=$build/bin/mix_probe
for f in "$game" "$probe"; do
  [ -x "$f" ] || { echo "missing $f (build the irventa and mix_probe targets)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
source "$(dirname "$0")/../scripts/own-xvfb.sh"
source "$(dirname "$0")/battle_keys.sh"
cleanup() {
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT
copy_run_files "$build/run" "$work"
start_own_xvfb "$work/xvfb.log" || exit 1
export SDL_AUDIODRIVER=disk

(cd "$work" && SDL_DISKAUDIOFILE="$work/battle.raw" exec "$game" >"$work/game.log" 2>&1) &
game_pid=$!
win=$(timeout 15 xdotool search --sync --class irventa | head -n 1)
xdotool windowfocus --sync "$win"
fight_battle "$seconds"
xdotool key Escape
sleep 0.5
xdotool key Escape
wait "$game_pid" || true
game_pid=
echo -n "menu and battle: "
"$probe" peaks "$work/battle.raw"

(cd "$work" && SDL_VIDEODRIVER=dummy SDL_DISKAUDIOFILE="$work/all.raw" "$probe" all-at-once "$work" \
  >/dev/null 2>&1)
echo -n "every sound at once: "
"$probe" peaks "$work/all.raw"
