#!/usr/bin/env bash
# The installed game's checks, one per call:
#   check.sh prefix BUILD PREFIX ID   installs the build into a fresh PREFIX and checks its files
#   check.sh desktop FILE             the menu entry passes desktop-file-validate without a word
#   check.sh metainfo PREFIX ID       the metainfo, menu entry and icons pass appstreamcli
#   check.sh manpage FILE...          manual pages (gzipped) format without a warning
#   check.sh play BUILD PREFIX SIM    the installed game started from another directory
#   check.sh built BUILD GAME RUN     the built game started from another directory
#   check.sh deb BUILD SOURCES ID TYPE builds the Debian packages twice and looks into them
set -uo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

# runs_quietly WHICH PROGRAM ERRORS: the real game for two seconds from the working directory is
# still running then and has said nothing (its stderr goes to ERRORS).
runs_quietly() {
  timeout 2 "$2" 2> "$3"
  local status=$?
  [ $status -eq 124 ] || fail "the $1 game ended with $status: $(cat "$3")"
  [ ! -s "$3" ] || fail "the $1 game said: $(cat "$3")"
}

case ${1:-} in
prefix)
  build=$2 prefix=$3 id=$4
  rm -rf "$prefix" && mkdir -p "$prefix"
  # The game's components only, so the build's own install_manifest.txt is left alone.
  for part in irventa irventa-data irventa-tools; do
    cmake --install "$build" --prefix "$prefix" --component $part >> "$prefix.log" ||
      fail "cmake --install --component $part"
  done
  for f in bin/irventa bin/irventa-sim bin/irventa-dxg share/applications/$id.desktop \
           share/metainfo/$id.metainfo.xml share/man/man6/irventa.6.gz \
           share/man/man1/irventa-sim.1.gz share/man/man1/irventa-dxg.1.gz; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
  done
  for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "no $size px icon: $icon"
  done
  [ "$(ls "$prefix"/share/irventa/pics/*.dxg | wc -l)" -eq 9 ] || fail "not nine image lists"
  [ "$(ls "$prefix"/share/irventa/pics/en/*.dxg | wc -l)" -eq 9 ] || fail "not nine English image lists"
  [ "$(ls "$prefix"/share/irventa/sounds/*.wav | wc -l)" -eq 28 ] || fail "not 28 sounds"
  # Nothing of a player's is installed: the game makes those files itself.
  [ -z "$(ls "$prefix/share/irventa" | grep -v '^pics$\|^sounds$')" ] ||
    fail "more than pics/ and sounds/ under share/irventa: $(ls "$prefix/share/irventa")"
  # The prefix holds a blank: the entry's Exec line quotes the program, TryExec names it plain.
  entry=$prefix/share/applications/$id.desktop
  grep -qxF "Exec=\"$prefix/bin/irventa\"" "$entry" ||
    fail "the menu entry does not start \"$prefix/bin/irventa\": $(grep ^Exec= "$entry")"
  grep -qxF "TryExec=$prefix/bin/irventa" "$entry" || fail "the menu entry's TryExec"
  ;;
desktop)
  out=$(desktop-file-validate "$2" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate says: $out"
  ;;
metainfo)
  prefix=$2 id=$3
  out=$(appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $out"
  # The metainfo, the menu entry it launches and the icon, as a software centre finds them.
  out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || fail "appstreamcli validate-tree: $out"
  ;;
manpage)
  shift
  page=$(mktemp) && trap 'rm -f "$page"' EXIT
  for gz in "$@"; do
    zcat "$gz" > "$page" || fail "$gz does not unpack"
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$out" ] || fail "man --warnings on $gz: $out"
    out=$(groff -k -man -ww -z -Tutf8 "$page" 2>&1)
    [ -z "$out" ] || fail "groff on $gz: $out"
  done
  ;;
play)
  build=$2 prefix=$3 script=$4 work=$2/install-test/play
  rm -rf "$work" && mkdir -p "$work/elsewhere" "$work/home"
  share_before=$(cd "$prefix/share/irventa" && find . -printf '%p %s %T@\n' | sort)
  cd "$work/elsewhere" || exit 1
  export HOME=$work/home XDG_DATA_HOME=$work/xdg SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  # The real game for two seconds: it finds its data, makes the player's directory with the
  # starting files, and says nothing.
  runs_quietly installed "$prefix/bin/irventa" "$work/game.err"
  cmp "$work/xdg/irventa/scor" "$build/run/scor.start" || fail "not the starting hall of fame"
  [ "$(head -n1 "$work/xdg/irventa/tovek.cfg")" = musik1 ] || fail "tovek.cfg is not musik1"

  # A lost game played by the installed sim on the installed data, into the table of its work
  # directory: the player's directory is never the sim's.
  rm -rf "$work/xdg" && mkdir "$work/sim"
  "$prefix/bin/irventa-sim" --trusted --seed 1 --workdir "$work/sim" "$script" ||
    fail "the sim script against the installed data"
  grep -q "^9000" "$work/sim/scor" || fail "the score is not in the work directory's table"
  [ ! -e "$work/xdg" ] || fail "the sim wrote into the player's directory"

  # Without XDG_DATA_HOME the table is in ~/.local/share/irventa.
  unset XDG_DATA_HOME
  timeout 1 "$prefix/bin/irventa" 2> "$work/game.err"
  cmp "$HOME/.local/share/irventa/scor" "$build/run/scor.start" ||
    fail "no starting table in ~/.local/share/irventa"

  # A player's directory that cannot be made: said once, and the game plays on.
  export XDG_DATA_HOME=$work/a-file
  echo "not a directory" > "$XDG_DATA_HOME"
  timeout 2 "$prefix/bin/irventa" 2> "$work/game.err"
  status=$?
  [ $status -eq 124 ] || fail "the game without a directory ended with $status"
  # The message names the game, as the box that shows it does in its title.
  grep -q "^Ирвента: Cannot create the directory \"$work/a-file/irventa\"" "$work/game.err" ||
    fail "no clear message: $(cat "$work/game.err")"

  [ -z "$(ls -A "$work/elsewhere")" ] || fail "files written where the game was started"
  [ "$(cd "$prefix/share/irventa" && find . -printf '%p %s %T@\n' | sort)" = "$share_before" ] ||
    fail "the game wrote under its share directory"
  rm -rf "$work"
  ;;
built)
  build=$2 game=$3 run=$4 work=$2/install-test-built
  rm -rf "$work" && mkdir -p "$work/run" "$work/elsewhere" "$work/xdg"
  # A run directory of its own, laid out as the build's: the program beside its files.
  cp "$game" "$work/run/irventa"
  cp "$run/tovek.cfg" "$run/scor" "$work/run/"
  ln -s "$run/pics" "$run/sounds" "$work/run/"
  cd "$work/elsewhere" || exit 1
  export HOME=$work/home XDG_DATA_HOME=$work/xdg SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  # Started by its path from anywhere, it finds its pictures beside itself and says nothing.
  runs_quietly built "$work/run/irventa" "$work/game.err"
  [ -z "$(ls -A "$work/elsewhere")" ] || fail "files written where the game was started"
  [ -z "$(ls -A "$work/xdg")" ] || fail "the built game made a player's directory"
  rm -rf "$work"
  ;;
deb)
  build=$2 sources=$3 id=$4 type=${5:-} work=$2/deb-test
  rm -rf "$work" && mkdir -p "$work/first" "$work/again"
  # Two packings of the same build: the second in a folder with a blank.
  (cd "$build" && cpack -G DEB -B "$work/first" > "$work/cpack.log" 2>&1) ||
    fail "cpack: $(tail -20 "$work/cpack.log")"
  mkdir -p "$work/again/a folder"
  (cd "$build" && cpack -G DEB -B "$work/again/a folder" > "$work/cpack-again.log" 2>&1) ||
    fail "cpack again: $(tail -20 "$work/cpack-again.log")"
  arch=$(dpkg --print-architecture)
  debs=()
  for name in "irventa_[0-9.]*_$arch" "irventa-data_[0-9.]*_all" "irventa-tools_[0-9.]*_$arch"; do
    deb=$(compgen -G "$work/first/$name.deb" | head -n1)
    [ -n "$deb" ] || fail "no $name.deb in $(ls "$work/first")"
    debs+=("$deb")
  done
  [ "$(ls "$work/first"/*.deb | wc -l)" -eq 3 ] || fail "not three packages: $(ls "$work/first")"
  game=${debs[0]} data=${debs[1]} tools=${debs[2]}

  for deb in "${debs[@]}"; do
    name=$(basename "$deb")
    # Byte for byte the same when packed again; no path of the build or the sources inside.
    cmp -s "$deb" "$work/again/a folder/$name" || fail "two packings of $name differ"
    # The files are packed with xz (CPack packs the small control part with gzip).
    [ "$(ar t "$deb" | sed -n 3p)" = data.tar.xz ] ||
      fail "$name's files are not packed with xz: $(ar t "$deb" | tr '\n' ' ')"
    dpkg-deb --fsys-tarfile "$deb" > "$work/data.tar"
    # The release build maps its paths away; a debug build keeps them for its debugger.
    if [ "$type" = Release ]; then
      for path in "$build" "$sources"; do
        ! grep -qaF "$path" "$work/data.tar" || fail "$name holds the path $path"
      done
    fi
    # Every file is as old as the commit.
    if epoch=$(git -C "$sources" log -1 --format=%ct 2>/dev/null); then
      times=$(tar --utc --full-time -tvf "$work/data.tar" | awk '{print $4 " " $5}' | sort -u)
      [ "$times" = "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" ] ||
        fail "$name's files are not all as old as the commit: $times"
    fi
    [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "$name has no maintainer"
    [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "$name has no description"
    dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's#^\./#/#' > "$work/contents-${name%%_*}"
  done
  rm -f "$work/data.tar"

  # The game: its program in /usr/games, the menu entry, icons and metainfo under its id.
  want=(/usr/games/irventa /usr/share/applications/$id.desktop
        /usr/share/metainfo/$id.metainfo.xml /usr/share/man/man6/irventa.6.gz
        /usr/share/doc/irventa/copyright /usr/share/doc/irventa/changelog.gz)
  for size in 16 32 48 64 128 256; do
    want+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
  done
  for f in "${want[@]}"; do grep -qx "$f" "$work/contents-irventa" || fail "$f is not in irventa"; done
  ! grep -q '^/usr/bin/.' "$work/contents-irventa" || fail "irventa has programs in /usr/bin"
  ! grep -q '^/usr/share/irventa/.' "$work/contents-irventa" || fail "irventa holds the data"
  [ "$(dpkg-deb -f "$game" Section)" = games ] || fail "irventa's section is not games"
  dpkg-deb --fsys-tarfile "$game" | tar -xO ./usr/share/applications/$id.desktop |
    grep -qx "Exec=/usr/games/irventa" || fail "the menu entry does not start /usr/games/irventa"

  # The data: every picture and sound, for every architecture, and nothing else.
  [ "$(dpkg-deb -f "$data" Architecture)" = all ] || fail "irventa-data is not Architecture: all"
  [ "$(grep -c '^/usr/share/irventa/pics/[^/]*\.dxg$' "$work/contents-irventa-data")" -eq 9 ] ||
    fail "not nine image lists in irventa-data"
  [ "$(grep -c '^/usr/share/irventa/pics/en/[^/]*\.dxg$' "$work/contents-irventa-data")" -eq 9 ] ||
    fail "not nine English image lists in irventa-data"
  [ "$(grep -c '^/usr/share/irventa/sounds/.*\.wav$' "$work/contents-irventa-data")" -eq 28 ] ||
    fail "not 28 sounds in irventa-data"
  ! grep -q '^/usr/\(bin\|games\)/.' "$work/contents-irventa-data" || fail "irventa-data holds programs"
  [ -z "$(dpkg-deb -f "$data" Depends)" ] || fail "irventa-data depends on something"

  # The tools, which are no games: in /usr/bin, with their manual pages.
  for f in /usr/bin/irventa-sim /usr/bin/irventa-dxg /usr/share/man/man1/irventa-sim.1.gz \
           /usr/share/man/man1/irventa-dxg.1.gz /usr/share/doc/irventa-tools/copyright; do
    grep -qx "$f" "$work/contents-irventa-tools" || fail "$f is not in irventa-tools"
  done
  ! grep -q '^/usr/games/.' "$work/contents-irventa-tools" || fail "irventa-tools has programs in /usr/games"

  # Each package depends on what its own programs need: cairo and SDL_image are the tools'.
  has() { [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]; }
  version=$(dpkg-deb -f "$game" Version)
  depends=$(dpkg-deb -f "$game" Depends)
  for lib in libsdl2-2.0-0 libc6 libstdc++6 irventa-data; do
    has "$depends" $lib || fail "irventa's Depends lacks $lib: $depends"
  done
  [[ $depends == *"irventa-data (= $version)"* ]] || fail "irventa needs its own data: $depends"
  for lib in libcairo2 libsdl2-image-2.0-0; do
    ! has "$depends" $lib || fail "irventa depends on $lib, which only the tools use: $depends"
  done
  depends=$(dpkg-deb -f "$tools" Depends)
  for lib in libcairo2 libsdl2-image-2.0-0 irventa-data; do
    has "$depends" $lib || fail "irventa-tools' Depends lacks $lib: $depends"
  done

  # Lintian finds no error and no warning (it runs as root here only because the tests do). Of
  # the release build it says nothing at all, down to its information and pedantic notes: among
  # those, that a program lacks Debian's hardening, which only the release build takes.
  for deb in "${debs[@]}"; do
    lintian --fail-on error,warning --display-info --pedantic "$deb" > "$work/lintian.log" 2>&1 ||
      fail "lintian on $(basename "$deb"): $(grep -v 'root privileges' "$work/lintian.log")"
    [ "$type" != Release ] || ! grep -q '^[A-Z]: ' "$work/lintian.log" ||
      fail "lintian on $(basename "$deb"): $(grep '^[A-Z]: ' "$work/lintian.log")"
  done
  rm -rf "$work"
  ;;
*)
  echo "usage: check.sh prefix|desktop|metainfo|manpage|play|built|deb ..." >&2
  exit 2
  ;;
esac
