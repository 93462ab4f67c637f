#!/usr/bin/env bash
# The sim tool's figures: the timers' fidelity on the wall clock (--realtime) over
# bench/game_battle_30s.sim (thirty seconds of battle); the speed of the virtual clock, in
# seconds of game per wall second, over that battle and over the whole campaign (the build's
# tests/campaign/campaign.sim: every wave, debriefing and base, to the victory); and what a long
# stay costs where nothing happens: the menu, a paused battle and a pause under the return banner,
# each for one and for ten virtual minutes. Nothing grows with time while nothing happens, so
# ten minutes must cost about ten times one (the ratio is printed).
#
# Usage: bench/measure_sim.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: measure_sim.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
sim=$build/bin/irventa-sim
campaign=$build/tests/campaign/campaign.sim
[ -x "$sim" ] || { echo "missing $sim (build the irventa-sim target)" >&2; exit 2; }

# A private copy of the run directory: a game that ends may rewrite the hall of fame.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/run/pics" "$build/run/sounds" "$build/run/tovek.cfg" "$build/run/scor" "$work/"
# The sim refuses the developer's commands (set, kill, …) unless told the script is trusted;
# a build from before that distinction knows no such option.
trusted=
"$sim" --help 2>&1 | grep -q -- --trusted && trusted=--trusted
run() { "$sim" $trusted --workdir "$work" "$@"; }

# The virtual time a script runs: its waits and busy times, in seconds.
virtual_seconds() { awk '$1 == "wait" || $1 == "busy" { ms += $2 } END { printf "%.3f", ms / 1000 }' "$1"; }
# The best wall time of five runs of a script (start-up included), in seconds: five seeds, or
# with SAME_SEED set the seed the tests run it with, five times (the campaign's expectations
# hold for that seed).
best_of_five() {
  local best= t0 t1 seed
  for seed in 1 2 3 4 5; do
    [ -n "${SAME_SEED:-}" ] && seed=1
    t0=$(date +%s.%N)
    run --seed "$seed" "$1" >/dev/null
    t1=$(date +%s.%N)
    best=$(awk -v a="$t0" -v b="$t1" -v best="$best" 'BEGIN { d = b - a; print (best == "" || d < best) ? d : best }')
  done
  echo "$best"
}
speed() {  # speed LABEL SCRIPT
  local v w
  v=$(virtual_seconds "$2")
  w=$(best_of_five "$2")
  awk -v l="$1" -v v="$v" -v w="$w" \
    'BEGIN { printf "sim speed, %s: %.0f s of game in %.3f s of wall time, %.0f virtual seconds per wall second\n", l, v, w, v / w }'
}

echo "timers over 30 s of battle on the wall clock (fired against due while enabled):"
run --seed 1 --realtime "$here/game_battle_30s.sim"
speed "30 s of battle" "$here/game_battle_30s.sim"
if [ -f "$campaign" ]; then
  SAME_SEED=1 speed "the whole campaign" "$campaign"
else
  echo "no $campaign (configure with the tests to have it)"
fi

# The long stays: an opening, then the stay as waits of one virtual minute each.
stay() {  # stay FILE MINUTES OPENING...
  local file=$1 minutes=$2
  shift 2
  printf '%s\n' "$@" >"$file"
  for _ in $(seq "$minutes"); do echo "wait 60000" >>"$file"; done
}
menu=("wait 1000")
paused=("char Enter" "wait 2000" "char p" "expect PauseBanner.Active == true")
under_banner=("newgame" "wait 1000" "set WaveIndex 5" "kill all" "wait 500"
              "expect ReturnBanner.Active == true" "char p" "expect PauseBanner.Active == true")
for what in menu paused under_banner; do
  declare -n opening=$what
  stay "$work/$what-1.sim" 1 "${opening[@]}"
  stay "$work/$what-10.sim" 10 "${opening[@]}"
  one=$(best_of_five "$work/$what-1.sim")
  ten=$(best_of_five "$work/$what-10.sim")
  awk -v l="${what//_/ the return banner: }" -v a="$one" -v b="$ten" \
    'BEGIN { printf "a long stay, %s: 1 minute in %.3f s, 10 minutes in %.3f s (%.1f times)\n", l, a, b, b / a }'
  unset -n opening
done
