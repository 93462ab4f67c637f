#!/usr/bin/env bash
# A clean build as a small machine would run it: pinned to CPUS cores (so Ninja starts CPUS + 2
# compilers, as it would there) inside a memory cgroup of LIMIT_MB. Reports the wall time, the
# peak of the build's resident memory (sampled twice a second) and of its memory with the page
# cache, and whether the kernel had to kill anything. Needs root (it makes the cgroup); the
# scratch build folder and the cgroup go again at the end.
#
# Usage: bench/measure_build_memory.sh [CPUS [LIMIT_MB]]     (defaults: 4 cores, 4096 MB)
set -euo pipefail
cpus=${1:-4}
limit_mb=${2:-4096}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$source_dir/build/memory-check-$$
[ "$(id -u)" -eq 0 ] || { echo "measure_build_memory.sh: needs root for the memory cgroup" >&2; exit 2; }

# The cgroup: under this shell's own memory cgroup (v1), or beside it at the root (v2).
if [ -f /sys/fs/cgroup/cgroup.controllers ]; then
  group=/sys/fs/cgroup/irventa-build-$$
  mkdir "$group"
  echo $((limit_mb * 1024 * 1024)) >"$group/memory.max"
  rss_of() { awk '$1 == "anon" { print $2 }' "$group/memory.stat"; }
  usage_of() { cat "$group/memory.current"; }
  kills_of() { awk '$1 == "oom_kill" { print $2 }' "$group/memory.events"; }
else
  own=$(awk -F: '$2 ~ /(^|,)memory(,|$)/ { print $3 }' /proc/self/cgroup)
  group=/sys/fs/cgroup/memory$own/irventa-build-$$
  mkdir "$group"
  echo $((limit_mb * 1024 * 1024)) >"$group/memory.limit_in_bytes"
  rss_of() { awk '$1 == "total_rss" { print $2 }' "$group/memory.stat"; }
  usage_of() { cat "$group/memory.usage_in_bytes"; }
  kills_of() { awk '$1 == "oom_kill" { print $2 }' "$group/memory.oom_control"; }
fi
samples=$(mktemp)
sampler=
cleanup() {
  [ -n "$sampler" ] && kill "$sampler" 2>/dev/null && wait "$sampler" 2>/dev/null
  rm -rf "$build" "$build.log" "$samples"
  rmdir "$group" 2>/dev/null || true
}
trap cleanup EXIT

total=$(nproc)
[ "$cpus" -le "$total" ] || { echo "this machine has only $total cores" >&2; exit 2; }
# The last CPUS cores: the first ones are the busiest on a shared machine.
cores="$((total - cpus))-$((total - 1))"

(while :; do echo "$(rss_of) $(usage_of)"; sleep 0.5; done >"$samples") &
sampler=$!

start=$(date +%s.%N)
status=0
(
  echo $BASHPID >"$group/cgroup.procs"
  exec taskset -c "$cores" bash -c \
    "cmake -S '$source_dir' -B '$build' -G Ninja -DCMAKE_BUILD_TYPE=Release >'$build.log' 2>&1 &&
     cmake --build '$build' >>'$build.log' 2>&1"
) || status=$?
end=$(date +%s.%N)

sleep 0.6
kill "$sampler" && wait "$sampler" 2>/dev/null || true
sampler=
mib() { awk -v b="$1" 'BEGIN { printf "%.0f MB", b / 1048576 }'; }
peak_rss=$(awk '$1 > m { m = $1 } END { print m + 0 }' "$samples")
peak_usage=$(awk '$2 > m { m = $2 } END { print m + 0 }' "$samples")
echo "clean build on cores $cores ($cpus cores) under a ${limit_mb} MB memory cgroup:"
awk -v a="$start" -v b="$end" 'BEGIN { printf "  wall time             %.0f s\n", b - a }'
echo "  peak resident memory  $(mib "$peak_rss")"
echo "  peak with page cache  $(mib "$peak_usage")"
echo "  processes the kernel killed for memory: $(kills_of)"
if [ "$status" -eq 0 ]; then
  echo "  the build passed"
else
  echo "  the build FAILED (status $status); the end of its log:"
  tail -n 15 "$build.log" | sed 's/^/    /'
fi
exit "$status"
