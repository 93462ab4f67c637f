#!/usr/bin/env bash
# check_catches_faults.sh ROOT SCRATCH: the fidelity check passes a copy of the tree as it is
# and fails, naming the place, on a copy with one fault put in by hand.
set -uo pipefail
root=$1
scratch=$2
check=$root/scripts/check-fidelity.sh
failures=0

fresh_copy() {
  rm -rf "$scratch"
  mkdir -p "$scratch/docs"
  cp -r "$root/src" "$scratch/src"
  cp "$root/docs/FIDELITY.md" "$scratch/docs/"
}

# expect_fault DESCRIPTION PATTERN: the check must fail and print a line matching PATTERN.
expect_fault() {
  local out
  if out=$("$check" "$scratch" 2>&1); then
    echo "not caught: $1"
    failures=$((failures + 1))
  elif ! grep -Eq "$2" <<<"$out"; then
    echo "caught, but not named: $1"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "caught: $1"
  fi
}

fresh_copy
if ! out=$("$check" "$scratch" 2>&1); then
  echo "the untouched copy fails the check:"
  echo "$out"
  exit 1
fi

fresh_copy
sed -i 's|^void MoveStars() {|&\n  // Kept: a quirk nobody wrote down.|' "$scratch/src/combat/ship.cpp"
expect_fault "a marker without a bullet" 'src/combat/ship.cpp:[0-9]+: a // Kept: marker in `MoveStars`'

fresh_copy
sed -i 's|In `NextWave`\.|In `NextWaves`.|' "$scratch/docs/FIDELITY.md"
expect_fault "a bullet naming no function of src/" 'docs/FIDELITY.md:[0-9]+: `NextWaves` is no function'

fresh_copy
sed -i 's|// Kept: it does not look at GameState;|// It does not look at GameState;|' "$scratch/src/missions/waves.cpp"
expect_fault "a function named by its bullet without its marker" \
  'docs/FIDELITY.md:[0-9]+: `NextWave` \(src/missions/waves.cpp:[0-9]+\) carries no // Kept: marker'

fresh_copy
sed -i 's| In `NextWave`\.||' "$scratch/docs/FIDELITY.md"
expect_fault "a bullet that names no function" 'docs/FIDELITY.md:[0-9]+: the bullet names no function'

fresh_copy
sed -i 's|// Mended: right on the ship|// Kept: right on the ship|' "$scratch/src/missions/enemy_movement.cpp"
expect_fault "a marker of the other kind" 'a // Kept: marker in `SteerAtShip`'

rm -rf "$scratch"
[ $failures -eq 0 ]
