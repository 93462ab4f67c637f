#!/usr/bin/env bash
# check-fidelity.sh [ROOT]: every bullet of docs/FIDELITY.md under "Quirks kept on purpose" and
# "Where we chose or mended" ends by naming the functions it lives in ("In `AgeBanners`."), each
# of them a function of src/ that carries a "// Kept: ..." or "// Mended: ..." marker of the
# bullet's kind, and every marker in src/ stands in a function that a bullet of its kind names.
# A function is named bare (`AgeBanners`) when only one file of src/ defines one of that name,
# qualified by its class (`TForm1::Timer4Timer`), or by its file under src/
# (`combat/weapons.cpp:MoveTorpedo`); a marker belongs to the function of its own file, so one
# moved to a namesake in another file has no bullet. Each fault is printed with its place; the
# exit status is 1 when there is one.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
doc=$root/docs/FIDELITY.md
[ -f "$doc" ] || { echo "check-fidelity: no $doc"; exit 2; }
cd "$root"

# KIND <tab> NAME <tab> place, one line for each function a bullet names ("-" for none).
bullets=$(awk '
  function flush(   rest, at, name) {
    if (text == "") return
    rest = text; at = 0
    while ((i = index(rest, "In `")) > 0) { at += i; rest = substr(rest, i + 3) }
    if (at == 0) { print kind "\t-\t" FILENAME ":" line; text = ""; return }
    rest = substr(text, at + 2)
    found = 0
    while (match(rest, /`[A-Za-z_][A-Za-z0-9_:.\/]*`/)) {
      name = substr(rest, RSTART + 1, RLENGTH - 2)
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

# DEF <tab> BARE <tab> QUALIFIED <tab> FILE <tab> place for every function defined at the top of
# a file of src/ (FILE relative to src/), and MARK <tab> KIND <tab> QUALIFIED <tab> FILE <tab>
# place for every marker (QUALIFIED "-": outside any function). A marker in the comment right
# above a definition belongs to that function.
code=$(cd src && find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | LC_ALL=C sort |
  xargs awk '
  function mark(kind, fn, place) { print "MARK\t" kind "\t" fn "\t" FILENAME "\tsrc/" place }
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
    qualified = words[n]; name = qualified; sub(/.*::/, "", name)
    if (name ~ /^~?[A-Za-z_][A-Za-z0-9_]*$/) {
      fn = qualified
      print "DEF\t" name "\t" fn "\t" FILENAME "\tsrc/" FILENAME ":" FNR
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

# The functions a bullet's NAME stands for, as FILE <tab> QUALIFIED <tab> place lines.
functions_named() {
  awk -F'\t' -v n="$1" '
    BEGIN { file = ""; name = n; if (index(n, ":") && n !~ /::/) { file = n; sub(/:.*/, "", file)
                                                                   sub(/^[^:]*:/, "", name) } }
    $1 != "DEF" { next }
    file != "" && $4 != file { next }
    name ~ /::/ ? $3 == name : ($2 == name || $3 == name) { print $4 "\t" $3 "\t" $5 }
  ' <<<"$code" | LC_ALL=C sort -u
}

# FILE <tab> QUALIFIED <tab> KIND for every function a bullet names: what a marker must match.
named=""
while IFS=$'\t' read -r kind name place; do
  [ -n "$kind" ] || continue
  if [ "$name" = "-" ]; then
    fault "$place: the bullet names no function; end it with: In \`Function\`."
    continue
  fi
  defs=$(functions_named "$name")
  if [ -z "$defs" ]; then
    fault "$place: \`$name\` is no function of src/"
    continue
  fi
  files=$(cut -f1 <<<"$defs" | LC_ALL=C sort -u)
  if [ "$(grep -c . <<<"$files")" -gt 1 ]; then
    fault "$place: \`$name\` is a function of $(paste -sd' ' <<<"$files" | sed 's/ / and of /g');\
 name it with its file, as \`$(head -1 <<<"$files"):$name\`"
    continue
  fi
  while IFS=$'\t' read -r file qualified def_place; do
    named+="$file"$'\t'"$qualified"$'\t'"$kind"$'\n'
  done <<<"$defs"
  if ! awk -F'\t' -v k="$kind" -v f="$files" '
      NR == FNR { if ($1 == f) want[$2] = 1; next }
      $1 == "MARK" && $2 == k && $4 == f && ($3 in want) { found = 1 }
      END { exit !found }' <(printf '%s\n' "$defs") <(printf '%s\n' "$code"); then
    fault "$place: \`$name\` ($(head -1 <<<"$defs" | cut -f3)) carries no // $kind: marker"
  fi
done <<<"$bullets"

while IFS=$'\t' read -r what kind qualified file place; do
  [ "$what" = "MARK" ] || continue
  if [ "$qualified" = "-" ]; then
    fault "$place: a // $kind: marker outside any function"
    continue
  fi
  if ! awk -F'\t' -v f="$file" -v q="$qualified" -v k="$kind" \
      '$1 == f && $2 == q && $3 == k { found = 1 } END { exit !found }' <<<"$named"; then
    heading="Quirks kept on purpose"
    [ "$kind" = "Mended" ] && heading="Where we chose or mended"
    fault "$place: a // $kind: marker in \`$qualified\` of $file, which no bullet under \"$heading\" names"
  fi
done <<<"$code"

if [ $status -eq 0 ]; then
  echo "Every kept quirk and every mend has its bullet and its marker ($(grep -c . <<<"$bullets") places)"
fi
exit $status
