#!/usr/bin/env bash
# Every file the game reads, replaced by a FIFO, by a link to /dev/zero or by a directory (and
# the two text files by 2 GiB of nothing, a sound by ones the mixer or the game refuses): the
# game reports the file by name with the reason, goes on, and ends within seconds, as the sim
# tool shows.
# Usage: strange_files.sh IRVENTA_SIM RUN_DIR
set -euo pipefail
sim=$1
rundir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The hall of fame is read from the menu (item 3) and at the end of a game.
cat >"$work/hall.sim" <<'EOF'
set MenuItem 3
char Enter
expect GameState == 1
set GameState 3
set Ship.Score 999999
set PlayerName "ас"
char Enter
expect GameState == 4
expect NameEntryActive == false
dump dump.json
EOF
echo 'dump dump.json' >"$work/start.sim"

# check FILE KIND SCRIPT EXPECTED...: FILE made into KIND; every EXPECTED text is reported.
check() {
  local file=$1 kind=$2 script=$3
  shift 3
  local dir="$work/run"
  rm -rf "$dir"
  mkdir "$dir"
  cp -r "$rundir/pics" "$rundir/sounds" "$rundir/tovek.cfg" "$rundir/scor" "$dir/"
  rm -rf "${dir:?}/$file"
  case $kind in
    fifo) mkfifo "$dir/$file" ;;
    zero) ln -s /dev/zero "$dir/$file" ;;
    directory) mkdir "$dir/$file" ;;
    huge) truncate -s 2G "$dir/$file" ;;
    # 12 bits a sample: a WAV the mixer refuses to load
    12-bit) printf 'RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x0c\0data\x08\0\0\0\0\0\0\0\0\0\0\0' >"$dir/$file" ;;
    # 10 KB of 8-bit samples at 1 Hz: SDL's converter made gigabytes of them and crashed
    1-hz) { printf 'RIFF\x34\x27\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x01\0\0\0\x01\0\0\0\x01\0\x08\0data\x10\x27\0\0'
            head -c 10000 /dev/zero; } >"$dir/$file" ;;
    # 444 bytes whose data chunk claims 4 GB, which SDL allocated
    4-gb) { printf 'RIFF\xff\xff\xff\xffWAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\xff\xff\xff\xff'
            head -c 400 /dev/zero; } >"$dir/$file" ;;
  esac
  local status=0
  timeout 20 "$sim" --trusted --seed 1 --workdir "$dir" "$work/$script" >"$work/out.txt" 2>&1 || status=$?
  [ "$status" -ne 124 ] || fail "$file as $kind: the game was still running after 20 s"
  [ "$status" -eq 0 ] || fail "$file as $kind: the sim exited with $status: $(cat "$work/out.txt")"
  for expected in "$@"; do
    grep -qF -- "$expected" "$dir/dump.json" ||
      fail "$file as $kind: no report '$expected' in $(grep -A3 '"messages"' "$dir/dump.json")"
  done
  case $kind in
    fifo) [ -p "$dir/$file" ] || fail "$file as $kind: the FIFO was replaced" ;;
    zero) [ -L "$dir/$file" ] || fail "$file as $kind: the link was replaced" ;;
    huge) [ "$(stat -c %s "$dir/$file")" -eq $((2 << 30)) ] || fail "$file as $kind: it changed" ;;
  esac
  echo "ok: $file as $kind"
}

not_regular='. Not a regular file'
for kind in fifo zero; do
  check tovek.cfg $kind start.sim "Cannot read file \\\"tovek.cfg\\\"$not_regular"
  check pics/list3.dxg $kind start.sim "Cannot read file \\\"pics/list3.dxg\\\"$not_regular"
  check sounds/vzryven.wav $kind start.sim "Cannot read file \\\"sounds/vzryven.wav\\\"$not_regular"
  check scor $kind hall.sim "Cannot read file \\\"scor\\\"$not_regular"
done
check sounds/vzryven.wav directory start.sim \
  "Cannot read file \\\"sounds/vzryven.wav\\\". Is a directory"
check tovek.cfg huge start.sim \
  "Cannot read file \\\"tovek.cfg\\\". Its first line is longer than 4 KiB"
check scor huge hall.sim "Cannot read file \\\"scor\\\". The file is larger than 64 KiB"
check sounds/vzryven.wav 12-bit start.sim \
  "Cannot load sound \\\"sounds/vzryven.wav\\\": 12-bit PCM format not supported"
check sounds/vzryven.wav 1-hz start.sim \
  "Cannot load sound \\\"sounds/vzryven.wav\\\": a sample rate of 1 Hz; the game plays 8000 to 96000 Hz"
check sounds/vzryven.wav 4-gb start.sim \
  "Cannot load sound \\\"sounds/vzryven.wav\\\": the data chunk claims 4294967295 bytes, the file holds 400"
