#!/usr/bin/env bash
# check-format.sh [ROOT]: every C++ file of src/, tools/, tests/ and bench/ is laid out as the
# .clang-format at ROOT says. Names each file that differs; the exit status is 1 when one does.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed"; exit 2; }
[ -f .clang-format ] || { echo "check-format: no .clang-format in $root"; exit 2; }
dirs=()
for d in src tools tests bench; do [ -d "$d" ] && dirs+=("$d"); done
files=$(find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
differing=$(xargs -r -P 4 -n 16 sh -c 'for f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"
done' sh <<<"$files" | LC_ALL=C sort)
if [ -n "$differing" ]; then
  while read -r f; do echo "$f: differs from .clang-format (clang-format -i $f)"; done <<<"$differing"
  exit 1
fi
echo "$(grep -c . <<<"$files") C++ files laid out as .clang-format says"
