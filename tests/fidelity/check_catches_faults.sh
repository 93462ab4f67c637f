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

# The player's gun given the enemies' FireShell's name again, and the enemies' mend moved into
# it: the bare name in the bullet no longer says which, and named by its file the bullet finds
# its function without the marker, while the marker stands in a namesake no bullet names.
namesake_with_the_mend() {
  sed -i 's|FireGun()|FireShell()|; s|^void FireShell() {|&\n  // Mended: moved here from the enemies'"'"' FireShell.|' \
    "$scratch/src/combat/weapons.cpp"
  sed -i 's|  if (b == 0) return;  // Mended: a full table makes nothing|  if (b == 0) return;|' \
    "$scratch/src/missions/enemy_fire.cpp"
}
fresh_copy
namesake_with_the_mend
expect_fault "a bullet naming a function two files define" \
  'docs/FIDELITY.md:[0-9]+: `FireShell` is a function of combat/weapons.cpp and of missions/enemy_fire.cpp'

fresh_copy
namesake_with_the_mend
sed -i 's|In `FireShell`, `FireFan`|In `missions/enemy_fire.cpp:FireShell`, `FireFan`|' "$scratch/docs/FIDELITY.md"
expect_fault "a marker moved to a namesake in another file" \
  'src/combat/weapons.cpp:[0-9]+: a // Mended: marker in `FireShell` of combat/weapons.cpp'
expect_fault "the function named by its file left without its marker" \
  '`missions/enemy_fire.cpp:FireShell` \(src/missions/enemy_fire.cpp:[0-9]+\) carries no // Mended'

fresh_copy
sed -i 's|In `AgeBanners`\.|In `TForm1::AgeBanners`.|' "$scratch/docs/FIDELITY.md"
expect_fault "a bullet qualifying a function by a class it is not in" \
  '`TForm1::AgeBanners` is no function'

rm -rf "$scratch"
[ $failures -eq 0 ]
