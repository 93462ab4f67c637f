#!/usr/bin/env bash
# Rewrites the measured tables of docs/art.md from the build's own pictures and sounds:
#   scripts/art-tables.sh [BUILD_DIR]        (default build/release, built)
# the truth of the battle's pictures (irventa-dxg truth), the level of every sound file and
# of a minute of battle (docs/battle-minute.sim run by irventa-sim, its sound log mixed by
# scripts/mix-sound-log.py). Needs sox and python3 for the levels.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
run=$build/run
doc=$root/docs/art.md
command -v sox >/dev/null || { echo "art-tables: sox is missing (apt-get install sox)" >&2; exit 1; }
work=$(mktemp -d /tmp/art-tables.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The truth table; irventa-dxg fails when a held pair misses its target, the table is kept.
"$build/bin/irventa-dxg" truth "$run/pics" >"$work/truth.md" || true

stats() {  # FILE -> "RMS | peak | loudest 0.1 s", in dBFS
  printf '%s | %s' "$(sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {r=$NF} /^Pk lev dB/ {p=$NF}
    END {printf "%s | %s", r, p}')" "$(python3 "$root/scripts/loudest.py" "$1")"
}
{
  echo "| file | length s | RMS dBFS | peak dBFS | loudest 0.1 s, RMS dBFS |"
  echo "|---|---:|---:|---:|---:|"
  for f in "$run"/sounds/*.wav; do
    len=$(sox --i -D "$f")
    printf '| %s | %.2f | %s |\n' "$(basename "$f" .wav)" "$len" "$(stats "$f")"
  done
} >"$work/files.md"

"$build/bin/irventa-sim" --trusted --seed 7 --workdir "$run" "$root/docs/battle-minute.sim"
mv "$run/battle-minute.json" "$work/"
python3 "$root/scripts/mix-sound-log.py" "$work/battle-minute.json" "$run" 3000 60 "$work/minute"
{
  echo "| a minute of battle | RMS dBFS | peak dBFS | loudest 0.1 s, RMS dBFS |"
  echo "|---|---:|---:|---:|"
  for part in music:"the battle tune alone" frequent:"the frequent effects alone" \
              effects:"all effects (with the ships lost)" mix:"the whole mix"; do
    printf '| %s | %s |\n' "${part#*:}" "$(stats "$work/minute-${part%%:*}.wav")"
  done
} >"$work/minute.md"

# Each table replaces what stands between its two markers.
python3 - "$doc" "$work" <<'PY'
import re, sys
doc, work = sys.argv[1], sys.argv[2]
text = open(doc).read()
for name in ("truth", "files", "minute"):
    table = open(f"{work}/{name}.md").read()
    text, n = re.subn(rf"(<!-- {name} -->\n).*?(<!-- /{name} -->)",
                      lambda m: m.group(1) + table + m.group(2), text, flags=re.S)
    if n != 1:
        sys.exit(f"art-tables: {doc} has no <!-- {name} --> block")
open(doc, "w").write(text)
PY
echo "docs/art.md: tables rewritten"
