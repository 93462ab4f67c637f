#!/usr/bin/env bash
# A stranger's recording played as docs/replays.md says: it writes nothing outside the sim's own
# temporary directory and leaves the player's hall of fame, home and run directory as they
# were; a file that is no plain script of at most 64 MiB is refused at once with its name, and
# --record takes the place of no file of the player's.
# Usage: hostile_recordings.sh IRVENTA_SIM IRVENTA RUN_DIR LIMIT_MEMORY(1|0)
set -euo pipefail
sim=$1
game=$2
rundir=$3
limit_memory=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A player of its own: a home with its dot files and the installed game's player directory, and
# a run directory holding a hall of fame.
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_CACHE_HOME=$work/home/.cache XDG_STATE_HOME=$work/home/.local/state
export TMPDIR=$work/tmp SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$HOME/.local/share/irventa" "$TMPDIR" "$work/run"
echo 'export PATH=/usr/bin:/bin' >"$HOME/.profile"
echo '# the player'"'"'s own' >"$HOME/.bashrc"
cp -r "$rundir/pics" "$rundir/sounds" "$rundir/tovek.cfg" "$rundir/scor" "$work/run/"
cp "$work/run/scor" "$HOME/.local/share/irventa/scor"
snapshot() { (cd "$work" && find home run -printf '%p %s %T@ %m %l\n' | sort); }
before=$(snapshot)
untouched() {
  [ "$(snapshot)" = "$before" ] || fail "$1: files changed: $(diff <(echo "$before") <(snapshot) | head -5)"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$1: left behind in TMPDIR: $(ls -A "$TMPDIR")"
}
# expect_status WANTED WHAT COMMAND...: runs it (20 s at most) and checks the exit status.
expect_status() {
  local wanted=$1 what=$2 status=0
  shift 2
  timeout 20 "$@" >"$work/out.txt" 2>&1 || status=$?
  [ "$status" -ne 124 ] || fail "$what: still running after 20 s"
  [ "$status" -eq "$wanted" ] || fail "$what: exit status $status, not $wanted: $(head -c 600 "$work/out.txt")"
}
said() { grep -qF -- "$2" "$work/out.txt" || fail "$1: no '$2' in: $(head -c 600 "$work/out.txt")"; }

villains=$(for i in $(seq 10); do printf ' "злодей"'; done; for i in $(seq 10); do printf ' "999999"'; done)
cd "$work/run"

# 1. The developer's lines in a recording: refused with the first one's line before anything runs.
printf 'seed 1\nscor%s\nwait 100\ndump ~/.profile\nshot %s/.bashrc\nset PlayerName "rm -rf ~"\n' \
  "$villains" "$HOME" >"$work/hostile.sim"
expect_status 2 "a hostile recording" "$sim" "$work/hostile.sim"
said "a hostile recording" "hostile.sim:4: error: 'dump' is not a line of a recording"
untouched "a hostile recording"
expect_status 2 "a hostile replay" "$game" --replay "$work/hostile.sim"
said "a hostile replay" "hostile.sim:4: error: 'dump' is not a line of a recording"
untouched "a hostile replay"

# 2. A recording's own lines, its scor a table of villains: played on the sim's copy only.
printf 'seed 1\nscor%s\nwait 100\nset AutoPause true\npress Down\nchar Enter\nwait 500\n' \
  "$villains" >"$work/villains.sim"
expect_status 0 "a recording with a hall of fame" "$sim" "$work/villains.sim"
untouched "a recording with a hall of fame"
(cd "$work" && expect_status 0 "a recording played elsewhere" "$sim" "$work/villains.sim")
untouched "a recording played elsewhere"
# A game that found the table empty recorded a bare scor, and replays.
printf 'seed 1\nscor\nwait 100\nexpect GameState == 1\n' >"$work/empty.sim"
expect_status 0 "a recording of an empty hall of fame" "$sim" "$work/empty.sim"

# 3. Trusted, the developer's writes stay below the work directory.
for line in "dump $HOME/.profile" "shot ../home/.bashrc" "dump ~/.profile" "dump link/.profile"; do
  mkdir -p "$work/desk" && ln -sfn "$HOME" "$work/desk/link"
  printf 'wait 100\n%s\n' "$line" >"$work/write.sim"
  expect_status 2 "trusted '$line'" "$sim" --trusted --workdir "$work/desk" "$work/write.sim"
  case $line in
    *link/*) said "trusted '$line'" "goes through a link" ;;
    *../*) said "trusted '$line'" "leaves the work directory" ;;
    *" $HOME"/*) said "trusted '$line'" "is not below the work directory" ;;
    *) said "trusted '$line'" "cannot write" ;;
  esac
  expect_status 2 "trusted '$line' without a work directory" "$sim" --trusted "$work/write.sim"
  untouched "trusted '$line'"
done
printf 'wait 100\ndump state.json\nshot sub/../x.png\n' >"$work/write.sim"
expect_status 2 "'..' inside the work directory" "$sim" --trusted --workdir "$work/desk" "$work/write.sim"
said "'..' inside the work directory" "leaves the work directory"
[ -s "$work/desk/state.json" ] || fail "a dump below the work directory was not written"

# 4. Files that are no plain script, or too large: refused at once, named with the reason.
mkfifo "$work/fifo.sim"
mkdir "$work/dir.sim"
truncate -s 65M "$work/huge.sim"
for file in /dev/zero "$work/fifo.sim" "$work/dir.sim" "$work/huge.sim"; do
  expect_status 2 "the sim on $file" "$sim" "$file"
  said "the sim on $file" "\"$file\""
  expect_status 2 "a replay of $file" "$game" --replay "$file"
  said "a replay of $file" "\"$file\""
done
said "a file past the cap" "larger than 64 MiB"

# 5. Memory: a five-million-letter scor line is refused within a small memory limit.
{ printf 'seed 1\nscor "'; head -c 5000000 /dev/zero | tr '\0' 'W'; printf '"\n'; } >"$work/long.sim"
if [ "$limit_memory" = 1 ]; then
  (ulimit -v 600000 && expect_status 2 "a 5 M-letter scor line" "$sim" "$work/long.sim")
  said "a 5 M-letter scor line" "long.sim:2: error: a line of at most 65536 bytes"
  (ulimit -v 600000 && expect_status 2 "a replay of /dev/zero" "$game" --replay /dev/zero)
fi
untouched "the refused files"

# 6. --record takes the place of no file of the player's and waits for no reader.
for target in scor ./tovek.cfg "$work/run/scor" /dev/null "$work/fifo.sim" "$work/dir.sim"; do
  expect_status 1 "--record $target" "$game" --record "$target"
  said "--record $target" "cannot write the recording"
done
ln -s scor "$work/run/scor-link"
before=$(snapshot)
expect_status 1 "--record through a link to scor" "$game" --record scor-link
said "--record through a link to scor" "the game's own scor"
untouched "the refused recordings"
[ -p "$work/fifo.sim" ] || fail "the FIFO was replaced"
echo "hostile recordings: all checks passed"
