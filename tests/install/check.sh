#!/usr/bin/env bash
# The installed game's checks, one per call:
#   check.sh prefix BUILD PREFIX    installs the build into a fresh PREFIX and checks its files
#   check.sh desktop FILE           the menu entry passes desktop-file-validate without a word
#   check.sh metainfo FILE          the metainfo passes appstreamcli validate --no-net
#   check.sh manpage FILE...        manual pages (gzipped) format without a warning
#   check.sh play BUILD PREFIX SIM  the installed game started from another directory
#   check.sh deb BUILD              builds the Debian package and looks into it
set -uo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

case ${1:-} in
prefix)
  build=$2 prefix=$3
  rm -rf "$prefix" && mkdir -p "$prefix"
  # The game's component only, so the build's own install_manifest.txt is left alone.
  cmake --install "$build" --prefix "$prefix" --component irventa > "$prefix.log" ||
    fail "cmake --install"
  for f in bin/irventa bin/irventa-sim bin/irventa-dxg share/applications/irventa.desktop \
           share/metainfo/irventa.metainfo.xml share/man/man6/irventa.6.gz \
           share/man/man1/irventa-sim.1.gz share/man/man1/irventa-dxg.1.gz; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
  done
  for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/irventa.png
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "no $size px icon: $icon"
  done
  [ "$(ls "$prefix"/share/irventa/pics/*.dxg | wc -l)" -eq 9 ] || fail "not nine image lists"
  [ "$(ls "$prefix"/share/irventa/sounds/*.wav | wc -l)" -eq 28 ] || fail "not 28 sounds"
  # Nothing of a player's is installed: the game makes those files itself.
  [ -z "$(ls "$prefix/share/irventa" | grep -v '^pics$\|^sounds$')" ] ||
    fail "more than pics/ and sounds/ under share/irventa: $(ls "$prefix/share/irventa")"
  grep -qx "Exec=$prefix/bin/irventa" "$prefix/share/applications/irventa.desktop" ||
    fail "the menu entry does not start $prefix/bin/irventa"
  ;;
desktop)
  out=$(desktop-file-validate "$2" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate says: $out"
  ;;
metainfo)
  # The id is the plain name the menu entry has, irventa, not a reverse domain name: the
  # validator's hint about that is kept as a hint.
  appstreamcli validate --no-net --override cid-desktopapp-is-not-rdns=info "$2" ||
    fail "appstreamcli validate"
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
  timeout 2 "$prefix/bin/irventa" 2> "$work/game.err"
  status=$?
  [ $status -eq 124 ] || fail "the installed game ended with $status: $(cat "$work/game.err")"
  [ ! -s "$work/game.err" ] || fail "the installed game said: $(cat "$work/game.err")"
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
  grep -q "Cannot create the directory \"$work/a-file/irventa\"" "$work/game.err" ||
    fail "no clear message: $(cat "$work/game.err")"

  [ -z "$(ls -A "$work/elsewhere")" ] || fail "files written where the game was started"
  [ "$(cd "$prefix/share/irventa" && find . -printf '%p %s %T@\n' | sort)" = "$share_before" ] ||
    fail "the game wrote under its share directory"
  rm -rf "$work"
  ;;
deb)
  build=$2 work=$2/deb-test
  rm -rf "$work" && mkdir -p "$work"
  (cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.log" 2>&1) ||
    fail "cpack: $(tail -20 "$work/cpack.log")"
  deb=$(ls "$work"/irventa_*.deb 2>/dev/null | head -n1)
  [ -n "$deb" ] || fail "no irventa_*.deb"
  [[ $(basename "$deb") =~ ^irventa_[0-9.]+_[a-z0-9]+\.deb$ ]] || fail "named $(basename "$deb")"
  dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's#^\./#/#' > "$work/contents"
  # Debian keeps a game's programs in /usr/games.
  want=(/usr/games/irventa /usr/games/irventa-sim /usr/games/irventa-dxg
        /usr/share/applications/irventa.desktop /usr/share/metainfo/irventa.metainfo.xml
        /usr/share/man/man6/irventa.6.gz /usr/share/man/man1/irventa-sim.1.gz
        /usr/share/man/man1/irventa-dxg.1.gz /usr/share/doc/irventa/copyright
        /usr/share/doc/irventa/changelog.gz)
  for size in 16 32 48 64 128 256; do
    want+=("/usr/share/icons/hicolor/${size}x${size}/apps/irventa.png")
  done
  for f in "${want[@]}"; do grep -qx "$f" "$work/contents" || fail "$f is not in the package"; done
  [ "$(grep -c '^/usr/share/irventa/pics/.*\.dxg$' "$work/contents")" -eq 9 ] ||
    fail "not nine image lists in the package"
  [ "$(grep -c '^/usr/share/irventa/sounds/.*\.wav$' "$work/contents")" -eq 28 ] ||
    fail "not 28 sounds in the package"
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libc6 libstdc++6; do
    [[ $depends == *"$lib "* || $depends == *"$lib" || $depends == *"$lib,"* ]] ||
      fail "Depends lacks $lib: $depends"
  done
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
  [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/irventa.desktop |
    grep -qx "Exec=/usr/games/irventa" || fail "the menu entry does not start /usr/games/irventa"
  # Lintian: no error and no warning (it runs as root here only because the tests do).
  lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$work/lintian.log")"
  rm -rf "$work"
  ;;
*)
  echo "usage: check.sh prefix|desktop|metainfo|manpage|play|deb ..." >&2
  exit 2
  ;;
esac
