#!/usr/bin/env bash
# check-fidelity.sh [ROOT]: every bullet of docs/FIDELITY.md under "Quirks kept on purpose" and
# "Where we chose or mended" ends by naming the functions it lives in ("In `AgeBanners`."),
# each of them is a function of src/ and carries a "// Kept: ..." or "// Mended: ..." marker of
# the bullet's kind, and every marker in src/ stands in a function that a bullet of its kind
# names. Each fault is printed with its place; the exit status is 1 when there is one.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
doc=$root/docs/FIDELITY.md
[ -f "$doc" ] || { echo "check-fidelity: no $doc"; exit 2; }
cd "$root"

# KIND <tab> FUNCTION <tab> place, one line for each function a bullet names ("-" for none).
bullets=$(awk '
  function flush(   rest, at, name) {
    if (text == "") return
    rest = text; at = 0
    while ((i = index(rest, "In `")) > 0) { at += i; rest = substr(rest, i + 3) }
    if (at == 0) { print kind "\t-\t" FILENAME ":" line; text = ""; return }
    rest = substr(text, at + 2)
    found = 0
    while (match(rest, /`[A-Za-z_][A-Za-z0-9_:]*`/)) {
      name = substr(rest, RSTART + 1, RLENGTH - 2)
      sub(/.*::/, "", name)
      print kind "\t" name "\t" FILENAME ":" line
      found = 1
      rest = substr(rest, RSTART + RLENGTH)
    }
    if (!found) print kind "\t-\t" FILENAME ":" line
    text = ""
  }
  /^## / { flush(); kind = ""; next }
  /^Quirks kept on purpose:/ { flush(); kind = "Kept"; next }
  /^Where we chose or mended:/ { flush(); kind = "Mended"; next }
  /^[A-Z].*:[ \t]*$/ { flush(); kind = ""; next }
  /^- / { flush(); if (kind != "") { text = substr($0, 3); line = FNR }; next }
  /^  / { if (text != "") text = text " " substr($0, 3); next }
  { flush() }
  END { flush() }
' docs/FIDELITY.md)

# DEF <tab> FUNCTION <tab> place for every function defined at the top of a file of src/, and
# MARK <tab> KIND <tab> FUNCTION <tab> place for every marker ("-": outside any function). A
# marker in the comment right above a definition belongs to that function.
code=$(find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort | xargs awk '
  function mark(kind, fn, place) { print "MARK\t" kind "\t" fn "\t" place }
  function orphans() { for (k = 1; k <= np; ++k) mark(pk[k], "-", pp[k]); np = 0 }
  FNR == 1 { orphans(); fn = "" }
  /\/\/ (Kept|Mended):/ {
    kind = $0; sub(/.*\/\/ /, "", kind); sub(/:.*/, "", kind)
    if (fn != "") mark(kind, fn, FILENAME ":" FNR)
    else { ++np; pk[np] = kind; pp[np] = FILENAME ":" FNR }
    next
  }
  /^[A-Za-z_~[][^;]*\(/ && !/;[ \t]*$/ && !/^#/ {
    head = substr($0, 1, index($0, "(") - 1)
    sub(/[ \t]+$/, "", head)
    n = split(head, words, /[ \t*&]+/)
    name = words[n]; sub(/.*::/, "", name)
    if (name ~ /^~?[A-Za-z_][A-Za-z0-9_]*$/) {
      fn = name
      print "DEF\t" fn "\t" FILENAME ":" FNR
      for (k = 1; k <= np; ++k) mark(pk[k], fn, pp[k])
      np = 0
      next
    }
  }
  /^}[ \t]*$/ { fn = ""; next }
  fn == "" && !/^[ \t]*\/\// && !/^template/ { orphans() }
  END { orphans() }
')

status=0
fault() { echo "$1"; status=1; }

while IFS=$'\t' read -r kind name place; do
  [ -n "$kind" ] || continue
  if [ "$name" = "-" ]; then
    fault "$place: the bullet names no function; end it with: In \`Function\`."
    continue
  fi
  defs=$(awk -F'\t' -v n="$name" '$1 == "DEF" && $2 == n { print $3 }' <<<"$code")
  if [ -z "$defs" ]; then
    fault "$place: \`$name\` is no function of src/"
    continue
  fi
  if ! awk -F'\t' -v k="$kind" -v n="$name" '$1 == "MARK" && $2 == k && $3 == n { found = 1 }
                                              END { exit !found }' <<<"$code"; then
    fault "$place: \`$name\` ($(head -1 <<<"$defs")) carries no // $kind: marker"
  fi
done <<<"$bullets"

while IFS=$'\t' read -r what kind name place; do
  [ "$what" = "MARK" ] || continue
  if [ "$name" = "-" ]; then
    fault "$place: a // $kind: marker outside any function"
    continue
  fi
  if ! awk -F'\t' -v k="$kind" -v n="$name" '$1 == k && $2 == n { found = 1 } END { exit !found }' \
    <<<"$bullets"; then
    heading="Quirks kept on purpose"
    [ "$kind" = "Mended" ] && heading="Where we chose or mended"
    fault "$place: a // $kind: marker in \`$name\`, which no bullet under \"$heading\" names"
  fi
done <<<"$code"

if [ $status -eq 0 ]; then
  echo "Every kept quirk and every mend has its bullet and its marker ($(grep -c . <<<"$bullets") places)"
fi
exit $status
