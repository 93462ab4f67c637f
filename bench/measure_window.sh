#!/usr/bin/env bash
# The real binary in a real X server, measured from outside and side by side with the peers a
# Linux player would pick instead (whichever of xgalaga, xgalaga++, kobodeluxe and starfighter
# are installed from Debian): start-up to the first picture, CPU in the menu and in a
# sustained battle with the X server's share beside it (and how often the main thread wakes),
# peak memory and the shared libraries mapped; for the game, the time from a key in the menu to the changed picture, and the rates
# and steadiness of its logic and frame timers in the menu and in battle. Interleaved: every round measures every program once, so a load that comes and goes
# on the machine falls on all of them alike; each figure is the median over the rounds, with its
# spread (the lowest and highest round) beside it. Beside the peers stand the floors: the least a
# plain Xlib program and an SDL2 program do to show a 642 x 450 picture and then 50 frames a second
# of a moving box (bench/floor), so every figure has what this machine allows next to it. Every
# program and the X server run pinned to the same cores (--cpus), so none borrows an idle core
# the others do not get.
#
# Usage: bench/measure_window.sh BUILD_DIR [--rounds N] [--starts N] [--seconds S]
#                                [--presses N] [--long-battle MINUTES] [--only NAMES]
#                                [--shots DIR] [--before DIR] [--memory FILE] [--cpus LIST]
#   BUILD_DIR      a build of the project (run/irventa, run/ files, bin/irventa-bench and
#                  bin/game_window_probe)
#   --rounds N     rounds of the whole set (default 5)
#   --starts N     start-ups of each program in each round (default 3: 15 over 5 rounds)
#   --seconds S    how long each CPU sample runs (default 20)
#   --presses N    keys pressed in the menu in each round, each timed to the changed picture
#                  (default 10: 50 over 5 rounds; 0: none)
#   --long-battle M  afterwards the game alone fights M minutes and its peak memory is read
#   --only NAMES   measure only these, with commas between (game, before, floor-xlib,
#                  floor-sdl, xgalaga, xgalaga++, kobodeluxe, starfighter)
#   --shots DIR    a picture of each session's battle at its end, to see that each fought
#   --before DIR   another build of the game measured in the same rounds, as "before" (its own
#                  copy of its run files), for figures before and after a change
#   --memory FILE  the long battle's seconds go to FILE, each with where the game's memory is
#                  (resident, the allocator's blocks in use and kept free, the pixels held)
#   --cpus LIST    the cores every program and the X server are pinned to (taskset; default 0,1)
#
# The game's battles are fought by bin/irventa-bench: the game's own main, rules and libraries
# with two additions (bench/battle/keep_alive.cpp): the ship's energy is put back after every
# logic step, so the battle lasts, and a line a second tells the frames flipped and presented
# and the game state. The measurement fails when any second of a battle sample shows fewer
# than 45 frames presented, another state than the battle, or a ship lost. Start-up is the
# unchanged run/irventa.
#
# The key in the menu: bin/game_window_probe starts run/irventa, and once its menu has settled
# presses Down and Up in turn through XTest, each timed from the press sent to the X server to
# the first changed picture of the window (median and p90 over the presses of every round). The
# peers' menus have no marker that a key moves without an animation of its own beside it, so
# they are not timed. The timers: bench/battle/timer_log.cpp writes every tick of the logic
# step and of the frame with its interval on the steady clock, and the menu and battle samples
# take their own ticks: ticks per second, and the p99 of |interval - due|. A build given to
# --before whose bench binary writes no ticks gets "-" there.
#
# Sound: SDL's dummy audio driver for every SDL program (xgalaga: -nosound). The game still
# opens its 26 channels and decodes its files (the effects once the title is up), and the
# dummy device pulls the mixed sound at the device's pace, so loading and mixing are counted;
# only the sound card is missing.
set -euo pipefail

build=${1:?usage: measure_window.sh BUILD_DIR [--rounds N] [--starts N] [--seconds S] [--presses N] [--long-battle M] [--only NAMES] [--shots DIR] [--before DIR] [--memory FILE] [--cpus LIST]}
shift
rounds=5 starts=3 seconds=20 presses=10 long_battle=0 only= shots= before= memory= cpus=0,1
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --starts) starts=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --presses) presses=$2; shift 2 ;;
    --long-battle) long_battle=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --shots) shots=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
    --before) before=$(cd "$2" && pwd); shift 2 ;;
    --memory) memory=$(realpath -m "$2"); shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd)
game=$build/run/irventa
bench_game=$build/bin/irventa-bench
probe=$build/bin/game_window_probe
for f in "$game" "$bench_game" "$probe" "$build/bin/bench_floor_xlib" "$build/bin/bench_floor_sdl"; do
  [ -x "$f" ] || { echo "missing $f (build the irventa, irventa-bench, game_window_probe and bench_floor_* targets)" >&2; exit 2; }
done
for t in Xvfb xdotool taskset; do
  command -v $t >/dev/null || { echo "missing $t (scripts/setup.sh installs it)" >&2; exit 2; }
done

# Each program: how it starts, the keys from its menu into a battle, its fire key, and whether
# its window names its pid. Peers that are not installed are left out. The game's: the keys
# that move its menu's marker, and the file its bench binary writes its timers' ticks to.
# A key in the list is pressed and let go at once; hold:KEY holds it a third of a second (a
# game that reads the keyboard's state once a frame misses a press shorter than its frame);
# wait:S waits S seconds for an opening to end.
declare -A start_cmd session_cmd battle_keys fire_key menu_keys ticks
names=(game)
start_cmd[game]=$game
session_cmd[game]="env IRVENTA_BENCH_TIMERS=TICKS_game $bench_game"
menu_keys[game]=Down,Up
battle_keys[game]="Return"
fire_key[game]=space
add_peer() {  # add_peer NAME BINARY "ARGS" "KEYS" FIRE
  [ -x "$2" ] || return 0
  names+=("$1")
  start_cmd[$1]="$2 $3"
  session_cmd[$1]="$2 $3"
  battle_keys[$1]=$4
  fire_key[$1]=$5
}
if [ -n "$before" ]; then
  for f in "$before/run/irventa" "$before/bin/irventa-bench"; do
    [ -x "$f" ] || { echo "missing $f in the build given to --before" >&2; exit 2; }
  done
  names+=(before)
  start_cmd[before]="env --chdir=RUN_BEFORE $before/run/irventa"
  session_cmd[before]="env --chdir=RUN_BEFORE IRVENTA_BENCH_TIMERS=TICKS_before $before/bin/irventa-bench"
  menu_keys[before]=Down,Up
  battle_keys[before]="Return"
  fire_key[before]=space
fi
# The floors are measured like a peer but never count as one.
add_peer floor-xlib "$build/bin/bench_floor_xlib" "" "" ""
add_peer floor-sdl "$build/bin/bench_floor_sdl" "" "" ""
add_peer xgalaga /usr/games/xgalaga "-window -nosound -keyboard" "k" space
add_peer xgalaga++ /usr/games/xgalaga++ "" "s" space
add_peer kobodeluxe /usr/games/kobodl "" "Return Return Return Return" Control_L
# Starfighter reads the keyboard's state: pressed keys alone never leave its menus.
add_peer starfighter /usr/games/starfighter "" \
  "hold:Control_L hold:Control_L hold:Control_L wait:4 hold:Escape wait:2 hold:Control_L" Control_L
if [ -n "$only" ]; then
  IFS=, read -r -a names <<<"$only"
  for n in "${names[@]}"; do
    [ -n "${start_cmd[$n]:-}" ] || { echo "$n is not installed or not known" >&2; exit 2; }
  done
fi

work=$(mktemp -d /tmp/measure-window.XXXXXX)
xvfb_pid=
game_pid=
cleanup() {
  # A program killed here leaves its wait failing: that must not end the clean-up early and
  # leave the X server running.
  set +e
  [ -n "$game_pid" ] && kill -9 -- "-$game_pid" 2>/dev/null
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../scripts/own-xvfb.sh"
mkdir -p "$work/run"
copy_run_files "$build/run" "$work/run"
if [ -n "$before" ]; then
  mkdir -p "$work/run-before"
  copy_run_files "$before/run" "$work/run-before"
  start_cmd[before]=${start_cmd[before]/RUN_BEFORE/$work/run-before}
  session_cmd[before]=${session_cmd[before]/RUN_BEFORE/$work/run-before}
fi
for n in game before; do
  ticks[$n]=$work/ticks-$n.txt
  [ -n "${session_cmd[$n]:-}" ] && session_cmd[$n]=${session_cmd[$n]/TICKS_$n/${ticks[$n]}}
done
cd "$work/run"
start_own_xvfb "$work/xvfb.log" || exit 1
taskset -a -p -c "$cpus" "$xvfb_pid" >/dev/null
export SDL_AUDIODRIVER=dummy

ticks_per_s=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# How often the program's main thread went to sleep and woke again (each wake costs, on a
# virtual machine most of all): its voluntary context switches.
sleeps() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/task/$1/status"; }
now() { date +%s.%N; }
percent() {  # percent TICKS0 TICKS1 T0 T1
  awk -v a="$1" -v b="$2" -v t0="$3" -v t1="$4" -v hz="$ticks_per_s" \
    'BEGIN { printf "%.2f", (b - a) / hz / (t1 - t0) * 100 }'
}
# Every figure goes into results as "NAME FIGURE VALUE", one line each round.
results=$work/results.txt
: >"$results"
record() { echo "$1 $2 $3" >>"$results"; }

# A fresh home for each peer's first session, kept over the rounds (their settings and
# scores never touch the user's; the same home each round, so the same menus).
home_of() { mkdir -p "$work/home/$1" && echo "$work/home/$1"; }

startups() {  # startups NAME
  local out mapped picture
  for _ in $(seq "$starts"); do
    # shellcheck disable=SC2086
    if out=$(HOME=$(home_of "$1") taskset -c "$cpus" "$probe" --timeout 10 ${start_cmd[$1]} 2>>"$work/probe.log"); then
      # The peers print their own lines too: the probe's is the one that starts "window".
      read -r _ _ _ mapped _ picture <<<"$(grep '^window ' <<<"$out")"
      record "$1" mapped "$mapped"
      record "$1" picture "$picture"
    fi
  done
}

# The key in the menu: one more start, and the presses of the round timed in its menu.
key_presses() {  # key_presses NAME
  local out
  [ -n "${menu_keys[$1]:-}" ] && [ "$presses" -gt 0 ] || return 0
  # shellcheck disable=SC2086
  out=$(HOME=$(home_of "$1") taskset -c "$cpus" "$probe" --timeout 10 --keys "$presses" "${menu_keys[$1]}" \
    ${start_cmd[$1]} 2>>"$work/probe.log") || true
  awk -v n="$1" '$1 == "key" { print n, ($3 == "none" ? "key-none 1" : "key " $3) }' <<<"$out" >>"$results"
}

start_session() {  # start_session NAME
  # shellcheck disable=SC2086
  # In a process group of its own, so that whatever it starts ends with it.
  HOME=$(home_of "$1") setsid taskset -c "$cpus" ${session_cmd[$1]} >"$work/session.log" 2>&1 &
  game_pid=$!
  win=
  for _ in $(seq 100); do
    # The display is this measurement's own: its one visible window is the program's (plain
    # Xlib games name no pid on it, and xdotool's search by pid misses SDL's windows here).
    for how in "--class ." "--name ." "--pid $game_pid"; do
      # shellcheck disable=SC2086
      win=$(xdotool search --onlyvisible $how 2>/dev/null | head -n 1) && [ -n "$win" ] && break 2
    done
    sleep 0.1
  done
  [ -n "$win" ] || { echo "$1: no window appeared" >&2; stop_session; return 1; }
  xdotool windowfocus --sync "$win" >/dev/null 2>&1 || true
  sleep 2  # start-up over, the menu settled
}
stop_session() {
  kill -- "-$game_pid" 2>/dev/null || kill "$game_pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 -- "-$game_pid" 2>/dev/null || true
  kill -9 "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
}

# The wall-clock span of each sample of the session, for the timers' ticks in it.
declare -A span
sample() {  # sample NAME WHAT COMMAND...: game and X server CPU while the command runs
  local name=$1 what=$2 g0 x0 t0 w0 g1 x1 t1 w1
  shift 2
  g0=$(cpu_ticks "$game_pid"); x0=$(cpu_ticks "$xvfb_pid"); w0=$(sleeps "$game_pid"); t0=$(now)
  "$@"
  g1=$(cpu_ticks "$game_pid"); x1=$(cpu_ticks "$xvfb_pid"); w1=$(sleeps "$game_pid"); t1=$(now)
  span[$what]="$t0 $t1"
  record "$name" "$what-wakes" "$(awk -v a="$w0" -v b="$w1" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.1f", (b - a) / (t1 - t0) }')"
  record "$name" "$what" "$(percent "$g0" "$g1" "$t0" "$t1")"
  record "$name" "$what+X" "$(awk -v a="$(percent "$g0" "$g1" "$t0" "$t1")" \
    -v b="$(percent "$x0" "$x1" "$t0" "$t1")" 'BEGIN { printf "%.2f", a + b }')"
}
idle() { sleep "$seconds"; }
# A battle as a player fights it: fire held, the ship weaving left and right every half second.
fight() {
  local fire=$1 end
  end=$(awk -v s="$seconds" -v t="$(now)" 'BEGIN { printf "%.3f", t + s }')
  [ -n "$fire" ] && xdotool keydown "$fire"
  while awk -v e="$end" -v t="$(now)" 'BEGIN { exit !(t < e) }'; do
    xdotool keydown Left; sleep 0.5; xdotool keyup Left
    xdotool keydown Right; sleep 0.5; xdotool keyup Right
  done
  [ -n "$fire" ] && xdotool keyup "$fire"
  return 0
}

# The game's own report proves its battle. A sample ("battle"): every whole second of it fought
# and 45 frames presented at least. A long battle ("long", from mission to mission): every
# second drew 45 frames at least and eight tenths of them were battle. Never a ship lost.
check_seconds() {  # check_seconds FIRST_LINE battle|long
  local bad
  bad=$(tail -n +"$1" "$work/session.log" | awk -v mode="$2" '
    $1 == "bench" && $2 == "second" {
      n++
      if (lives == "") lives = $7
      if ($5 == 2) fought++
      short = mode == "battle" ? ($11 < 45 || $5 != 2) : ($9 < 45)
      if ($7 != lives || short) { print "second " $3 ": state " $5 ", lives " $7 ", " $9 " frames, " $11 " presented"; bad = 1 }
    }
    END { if (n < 3 || (mode == "long" && fought * 10 < n * 8)) print fought " of " n " seconds in battle" }')
  if [ -n "$bad" ]; then
    echo "the battle did not last: $bad" >&2
    exit 1
  fi
}

# The timers in one sample: each timer's ticks per second, and the p99 of |interval - due| of
# its intervals (none for a timer that did not run: the logic is off in the menu).
timer_rows() {  # timer_rows NAME menu|battle
  local t0 t1 kind off
  [ -s "${ticks[$1]}" ] || return 0
  read -r t0 t1 <<<"${span[$2]}"
  for kind in logic frame; do
    off=$(awk -v k="$kind" -v t0="$t0" -v t1="$t1" \
      '$1 == k && $2 >= t0 && $2 <= t1 { d = $3 - $4; print d < 0 ? -d : d }' "${ticks[$1]}" | sort -g)
    record "$1" "$kind-$2" "$(awk -v n="$(grep -c . <<<"$off")" -v t0="$t0" -v t1="$t1" \
      'BEGIN { printf "%.3f", n / (t1 - t0) }')"
    [ -n "$off" ] && record "$1" "$kind-$2-p99" "$(awk '{ a[NR] = $1 }
      END { r = int(0.99 * NR); if (r < 0.99 * NR) r++; printf "%.3f", a[r] }' <<<"$off")"
  done
}

session() {  # session NAME ROUND
  local name=$1 first k
  # A peer that once shows no window loses that round's session, not the whole run; the game
  # must always show one.
  if ! start_session "$name"; then
    case $name in game | before) exit 1 ;; esac
    echo "$name: the session of round $2 is left out" >&2
    return 0
  fi
  sample "$name" menu idle
  for k in ${battle_keys[$name]}; do
    case $k in
      wait:*) sleep "${k#wait:}" ;;  # an opening that must end first
      hold:*) xdotool keydown "${k#hold:}"; sleep 0.33; xdotool keyup "${k#hold:}"; sleep 1 ;;
      *) xdotool key "$k"; sleep 1 ;;
    esac
  done
  first=$(($(wc -l <"$work/session.log") + 1))
  sample "$name" battle fight "${fire_key[$name]}"
  case $name in game | before) check_seconds "$first" battle && record "$name" checked 1 ;; esac
  [ -n "$shots" ] && import -window root -crop 1024x768+0+0 "$shots/$name-$2.png" 2>/dev/null
  record "$name" peak "$(awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status")"
  record "$name" libraries "$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$game_pid/maps" | sort -u | wc -l)"
  stop_session
  [ -n "${ticks[$name]:-}" ] && timer_rows "$name" menu && timer_rows "$name" battle
  return 0
}

echo "display $display, pinned to cores $cpus, ${rounds} rounds, ${starts} start-ups each, CPU samples of ${seconds} s; programs: ${names[*]}"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  for name in "${names[@]}"; do
    startups "$name"
    key_presses "$name"
    session "$name" "$round"
  done
  echo "round $round done"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

# The table: medians with their spread, and each figure's ratio to the best peer's (lower is
# better everywhere); the floors stand beside the peers but are never the best peer.
awk -v names="${names[*]}" -v rounds="$rounds" '
  { v[$1 SUBSEP $2] = v[$1 SUBSEP $2] " " $3 }
  function sorted(list, a,   n, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n
  }
  function median(list,   a, n) {
    if (!(n = sorted(list, a))) return ""
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function spread(list,   a, n) {
    if ((n = sorted(list, a)) < 2) return ""
    return " (" a[1] "–" a[n] ")"
  }
  function p90(list,   a, n, r) {
    if (!(n = sorted(list, a))) return ""
    r = int(0.9 * n); if (r < 0.9 * n) r++
    return a[r]
  }
  END {
    n = split(names, name, " ")
    nf = split("picture mapped menu menu+X battle battle+X battle-wakes peak libraries key key90 key-none " \
               "logic-menu logic-menu-p99 frame-menu frame-menu-p99 " \
               "logic-battle logic-battle-p99 frame-battle frame-battle-p99", fig, " ")
    label["picture"] = "exec -> first non-black picture (ms)"; label["mapped"] = "exec -> window mapped (ms)"
    label["menu"] = "CPU in the menu, game (%)"; label["menu+X"] = "CPU in the menu, game + X (%)"
    label["battle"] = "CPU in battle, game (%)"; label["battle+X"] = "CPU in battle, game + X (%)"
    label["battle-wakes"] = "wakes of the main thread a second in battle"
    label["peak"] = "peak memory, VmHWM (MiB)"; label["libraries"] = "shared libraries mapped"
    label["key"] = "key -> changed picture in the menu, median (ms)"
    label["key90"] = "key -> changed picture in the menu, p90 (ms)"
    label["key-none"] = "keys in the menu with no changed picture within 1 s"
    for (s = 1; s <= 2; s++) {
      w = s == 1 ? "menu" : "battle"
      label["logic-" w] = "logic steps per second, " w; label["frame-" w] = "frames per second, " w
      label["logic-" w "-p99"] = "logic, p99 of \\|interval - 15 ms\\|, " w " (ms)"
      label["frame-" w "-p99"] = "frames, p99 of \\|interval - 20 ms\\|, " w " (ms)"
    }
    printf "\n| figure |"; for (i = 1; i <= n; i++) printf " %s |", name[i]; printf " game / best peer |\n"
    printf "|---|"; for (i = 1; i <= n; i++) printf "---|"; printf "---|\n"
    for (f = 1; f <= nf; f++) {
      # A row no program measured (no key left unanswered) is left out.
      seen = 0
      for (i = 1; i <= n; i++) if (v[name[i] SUBSEP (fig[f] == "key90" ? "key" : fig[f])] != "") seen = 1
      if (!seen) continue
      printf "| %s |", label[fig[f]]
      best = ""
      for (i = 1; i <= n; i++) {
        if (fig[f] == "key90") m = p90(v[name[i] SUBSEP "key"])
        else if (fig[f] == "key" || fig[f] == "key-none") m = fig[f] == "key" ? median(v[name[i] SUBSEP "key"]) : split(v[name[i] SUBSEP "key-none"], junk, " ")
        else m = median(v[name[i] SUBSEP fig[f]])
        r = fig[f] ~ /^key/ ? "" : spread(v[name[i] SUBSEP fig[f]])
        printf " %s%s |", m == "" ? "-" : m, r
        if (i == 1) g = m
        else if (name[i] != "before" && name[i] !~ /^floor-/ && m != "" && (best == "" || m + 0 < best + 0)) best = m
      }
      if (best == "" || g == "") printf " - |\n"
      else if (best + 0 == 0) printf " best peer 0 |\n"
      else printf " %.2f |\n", g / best
    }
    # The game reports on every battle sample: each second fought, 45 frames
    # presented at least, no ship lost (a sample that failed ended the run before this table).
    printf "| battles checked: the ship lived, frames kept coming |"
    for (i = 1; i <= n; i++) {
      c = split(v[name[i] SUBSEP "checked"], junk, " ")
      printf " %s |", (name[i] == "game" || name[i] == "before") ? c " of " rounds : "-"
    }
    printf " |\n"
  }' "$results"
echo
echo "every figure a median over the rounds (start-ups: over $((rounds * starts)) starts; the key in the menu: over $((rounds * presses)) presses, the p90 over the same)"

# A long battle goes on from mission to mission as a player's would: Space held and weaving,
# and once a mission is over Enter through the debriefing and the launch from the base.
long_fight() {
  local end state
  end=$(awk -v s="$seconds" -v t="$(now)" 'BEGIN { printf "%.3f", t + s }')
  xdotool keydown space
  while awk -v e="$end" -v t="$(now)" 'BEGIN { exit !(t < e) }'; do
    state=$(awk '$1 == "bench" { s = $5 } END { print s }' "$work/session.log")
    case $state in
      9) xdotool keyup space; xdotool key Return; sleep 1 ;;                  # the debriefing
      7) xdotool key Up; sleep 0.3; xdotool key Return; xdotool keydown space ;;  # launch
      *) xdotool keydown Left; sleep 0.5; xdotool keyup Left
         xdotool keydown Right; sleep 0.5; xdotool keyup Right ;;
    esac
  done
  xdotool keyup space
}

# With --before, the build before fights its long battle too, after the game's, in the same run.
if [ "$long_battle" != 0 ]; then
  [ -n "$memory" ] && export IRVENTA_BENCH_MEMORY=1
  long_names=(game)
  [ -n "$before" ] && long_names+=(before)
  for name in "${long_names[@]}"; do
    start_session "$name" || exit 1
    xdotool key Return
    sleep 1
    first=$(($(wc -l <"$work/session.log") + 1))
    seconds=$((long_battle * 60))
    sample "$name" long long_fight
    check_seconds "$first" long
    tail -n +"$first" "$work/session.log" |
      awk '$1 == "bench" { n++; if ($5 == 2) f++ } END { printf "%d of %d seconds in battle\n", f, n }'
    if [ -n "$memory" ]; then
      log=$memory
      [ "$name" = before ] && log=$memory.before
      tail -n +"$first" "$work/session.log" | grep '^bench second' >"$log"
    fi
    echo "$name after ${long_battle} minutes of battle: peak memory $(awk '/^VmHWM/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$game_pid/status"), CPU $(awk -v n="$name" '$1 == n && $2 == "long" { print $3 }' "$results") % (game), $(awk -v n="$name" '$1 == n && $2 == "long+X" { print $3 }' "$results") % (game + X)"
    stop_session
  done
fi
