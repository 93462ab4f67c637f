#!/usr/bin/env bash
# The sim tool's two figures over bench/game_battle_30s.sim (thirty seconds of battle): the
# timers' fidelity on the wall clock (--realtime), and the speed of the virtual clock, in
# seconds of battle per wall second (the best of five runs, start-up included).
#
# Usage: bench/measure_sim.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: measure_sim.sh BUILD_DIR}" && pwd)
script=$(cd "$(dirname "$0")" && pwd)/game_battle_30s.sim
sim=$build/bin/irventa-sim
[ -x "$sim" ] || { echo "missing $sim (build the irventa-sim target)" >&2; exit 2; }

# A private copy of the run directory: a game that ends may rewrite the hall of fame.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/run/pics" "$build/run/sounds" "$build/run/tovek.cfg" "$build/run/scor" "$work/"

echo "timers over 30 s of battle on the wall clock (fired against due while enabled):"
"$sim" --seed 1 --workdir "$work" --realtime "$script"

best=
for seed in 1 2 3 4 5; do
  t0=$(date +%s.%N)
  "$sim" --seed "$seed" --workdir "$work" "$script"
  t1=$(date +%s.%N)
  best=$(awk -v a="$t0" -v b="$t1" -v best="$best" 'BEGIN { d = b - a; print (best == "" || d < best) ? d : best }')
done
awk -v d="$best" 'BEGIN { printf "sim speed: 30 s of battle in %.3f s of wall time, %.0f virtual seconds per wall second\n", d, 30 / d }'
