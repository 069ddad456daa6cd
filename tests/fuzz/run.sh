#!/usr/bin/env bash
# Fuzzes the targets of a build made with VELMORANCE_FUZZ=ON, several at a time.
#
#   tests/fuzz/run.sh BUILD_DIR [--time SECONDS | --runs N] [--jobs J] [TARGET...]
#
# TARGET is a name like userfile (all targets when none is given); --time 30 is the default.
# Each target starts from its seeds in tests/fuzz/corpus/TARGET and keeps what it learns in
# BUILD_DIR/fuzz/corpus/TARGET, so a later run goes on from there. An input that crashes,
# trips a sanitizer, breaks a promise of the target or runs past 10 s is saved in
# BUILD_DIR/fuzz/findings/TARGET/; replay it with BUILD_DIR/tests/fuzz/fuzz_TARGET FILE.
# Exits 1 when any target found something.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { sed -n '2,12p' "$0" >&2; exit 2; }
build=$(cd "$1" && pwd); shift
limit=(-max_total_time=30)
jobs=$(nproc 2>/dev/null || echo 2)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/tests/fuzz/fuzz_*; do [ -x "$f" ] && targets+=("${f##*/fuzz_}"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build (configure with CXX=clang++ -DVELMORANCE_FUZZ=ON)" >&2; exit 2; }

out=$build/fuzz
run_one() {
  local t=$1
  local exe=$build/tests/fuzz/fuzz_$t
  [ -x "$exe" ] || { echo "$t: no $exe" >&2; return 1; }
  mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs"
  # Leaks are findings too; a slow input is one after 10 s.
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "$exe" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" "$here/corpus/$t" \
    >"$out/logs/$t.log" 2>&1 || true
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait

status=0
for t in "${targets[@]}"; do
  log=$out/logs/$t.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  found=$(find "$out/findings/$t" -type f | wc -l)
  printf '%-10s %12s inputs in %4s s, corpus %5s files, findings %s\n' "$t" "${execs:-?}" "${secs:-?}" \
    "$(find "$out/corpus/$t" -type f | wc -l)" "$found"
  if [ "$found" -gt 0 ] || [ -z "$execs" ]; then
    status=1
    grep -m3 -E 'ERROR|runtime error|velmorance fuzz finding|terminate called|deadly signal|timeout' "$log" | sed 's/^/    /' || true
    echo "    log: $log"
  fi
done
exit $status
