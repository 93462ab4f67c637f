#!/usr/bin/env bash
# check_names_differing.sh ROOT SCRATCH: the format check passes a well laid-out copy and, once
# one file of it is laid out by hand, fails and names that file and no other.
set -uo pipefail
root=$1
scratch=$2
check=$root/scripts/check-format.sh
rm -rf "$scratch"
mkdir -p "$scratch/src/world"
cp "$root/.clang-format" "$scratch/"
cp "$root/src/world/table.h" "$root/src/world/window.cpp" "$scratch/src/world/"
if ! out=$("$check" "$scratch" 2>&1); then
  echo "the untouched copy fails the check:"
  echo "$out"
  exit 1
fi
sed -i 's/^GameWindow\* Window = nullptr;/GameWindow  *Window=nullptr;/' "$scratch/src/world/window.cpp"
status=0
if out=$("$check" "$scratch" 2>&1); then
  echo "a file laid out by hand passed the check"
  status=1
elif ! grep -q '^src/world/window.cpp: differs' <<<"$out" || grep -q 'table.h' <<<"$out"; then
  echo "the check does not name the one differing file:"
  echo "$out"
  status=1
else
  echo "caught: $out"
fi
rm -rf "$scratch"
exit $status
