#!/usr/bin/env bash
# Measures what the program costs and prints one table: the redraws from the files (Google
# Benchmark), whole headless runs of the replay tool against gnuplot drawing one chart, a PNG
# capture, the window under Xvfb (CPU per plot redraw including the present, memory,
# threads), the terminal under tmux (CPU per listing move including the ncurses output), the
# bytes one move writes to a pty in each symbol set (tools/pty-bytes.py), a crowded data
# folder, a large user file, and the idle CPU at the key loop.
#
#   tools/measure.sh            (MEASURE_RUNS=N repeats each whole run, 5 by default;
#                                MEASURE_BUILD=DIR is the Release tree, build-measure)
#
# Every figure is the median of the repeated runs. CPU is read from /proc (the process's
# threads' schedstat run times), memory and threads from /proc/PID/status.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
runs=${MEASURE_RUNS:-5}
build=${MEASURE_BUILD:-$top/build-measure}
work=$(mktemp -d "${TMPDIR:-/tmp}/velmorance-measure.XXXXXX")
xvfb_pid=""
tmux_sock=""
cleanup() {
  [ -n "$tmux_sock" ] && tmux -S "$tmux_sock" kill-server 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

need=()
command -v gnuplot >/dev/null || need+=(gnuplot-nox)
[ -x /usr/bin/time ] || need+=(time)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v tmux >/dev/null || need+=(tmux)
command -v python3 >/dev/null || need+=(python3)
dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed" || need+=(libbenchmark-dev)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
  else
    echo "measure.sh needs: ${need[*]} (apt-get install them as root)" >&2
    exit 1
  fi
fi

echo "Building the Release tree in $build ..." >&2
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORANCE_BENCH=ON -DVELMORANCE_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
demo=$build/demo
replay=$build/velmorance-replay
# MEASURE_CPU=N keeps the benchmark and the whole-process runs (ours and gnuplot's alike) on
# CPU N: moves between CPUs cost a short process more than its own work. On a shared machine
# one CPU can be slower than the others for a while, so none is chosen by default.
pin=()
if [ -n "${MEASURE_CPU:-}" ]; then pin=(taskset -c "$MEASURE_CPU"); fi
program=$build/velmorance

rows=()
row() { rows+=("$(printf '%-62s %12s  %s' "$1" "$2" "$3")"); }
median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
repeat() {  # N TEXT: the text N times
  local s="" i
  for ((i = 0; i < $1; ++i)); do s+="$2"; done
  printf '%s' "$s"
}
lefts=$(repeat 200 '{Left}')

# ---- redraws and a capture from the benchmark ----------------------------------------------
echo "Benchmark ..." >&2
"${pin[@]}" "$build/velmorance-bench" --benchmark_repetitions="$(( runs < 3 ? 3 : runs ))" --benchmark_report_aggregates_only=true \
  --benchmark_color=false 2>/dev/null >"$work/bench.txt"
bench() {  # NAME: the median CPU time in microseconds
  awk -v n="$1_median" '$1 == n {printf "%.1f", $4 * ($5 == "ms" ? 1000 : $5 == "ns" ? 0.001 : 1)}' "$work/bench.txt"
}
row "listing redraw from the files (benchmark)" "$(bench BM_HourlyListing)" "us"
row "52-week plot redraw from the files (benchmark)" "$(bench BM_Plot52Weeks)" "us"
row "60-day plot redraw from the files (benchmark)" "$(bench BM_Plot60Days)" "us"
row "52-week plot of 2000, a week back each time (benchmark)" "$(bench BM_Plot52WeeksOf2000)" "us"
row "the same with a 100,000-value daily user file at 82 (benchmark)" "$(bench BM_Plot52WeeksOf2000UserFile)" "us"
row "  the user file's share: with / without" \
  "$(awk -v a="$(bench BM_Plot52WeeksOf2000UserFile)" -v b="$(bench BM_Plot52WeeksOf2000)" 'BEGIN {printf "%.2f", a / b}')" "x"
row "one PNG capture of the 52-week plot (benchmark)" "$(bench BM_PngCapturePlot52)" "us"
row "one PNG capture of the listing (benchmark)" "$(bench BM_PngCaptureListing)" "us"

# ---- whole processes: the replay tool against gnuplot --------------------------------------
# time_run OUT BATCH CMD...: runs the command BATCH times in a row and appends "elapsed_s cpu_s
# maxrss_kb" for one run. The times come from the shell's own clock (bash's time keyword:
# milliseconds, and the CPU of the children as the kernel counts it); the peak memory from one
# more run under /usr/bin/time.
time_run() {
  local out=$1 batch=$2 t TIMEFORMAT='%3R %3U %3S'
  shift 2
  t=$({ time "${pin[@]}" sh -c 'n=$1; shift; while [ "$n" -gt 0 ]; do "$@" >/dev/null 2>&1; n=$((n - 1)); done' \
          sh "$batch" "$@"; } 2>&1)
  /usr/bin/time -f '%M' -o "$work/memory.txt" "$@" >/dev/null 2>&1 || true
  awk -v b="$batch" -v m="$(cat "$work/memory.txt")" '{printf "%.5f %.5f %s\n", $1 / b, ($2 + $3) / b, m}' \
    <<<"$t" >>"$out"
}
replay_runs() {  # NAME DIR KEYS [BATCH]: the median CPU seconds of one whole replay run
  local out=$work/$1.times i
  : >"$out"
  for ((i = 0; i < runs; ++i)); do time_run "$out" "${4:-5}" "$replay" --dir "$2" --keys "$3"; done
  awk '{print $2}' "$out" | median
}

echo "Replay and gnuplot ..." >&2
start_keys='{F1}9{Enter} w'
cpu200=$(replay_runs demo200 "$demo" "${start_keys}${lefts}x")
row "replay: start, year, W, 200 Left, X (whole process, CPU)" "$(awk -v s="$cpu200" 'BEGIN {printf "%.1f", s * 1000}')" "ms"
row "replay: the same run, peak memory" "$(awk '{print $3}' "$work/demo200.times" | median)" "KB"

# gnuplot: one chart of 260 points over 52 boxes in two panels, from a text file.
awk 'BEGIN {srand(7); p = 2000; for (w = 1; w <= 52; ++w) { for (d = 0; d < 5; ++d) { p += rand() * 40 - 19;
       printf "%.2f %.2f\n", w + d / 5, p > "'"$work"'/prices.txt" }
     printf "%d %d\n", w, 100000 + rand() * 50000 > "'"$work"'/volumes.txt" } }'
cat >"$work/chart.gp" <<EOF
set terminal pngcairo size 640,350
set output '$work/chart.png'
set multiplot layout 2,1
plot '$work/prices.txt' using 1:2 with points pt 7 ps 0.4 notitle
set style fill solid
plot '$work/volumes.txt' using 1:2 with boxes notitle
unset multiplot
EOF
: >"$work/gnuplot.times"
for ((i = 0; i < runs; ++i)); do time_run "$work/gnuplot.times" 5 gnuplot "$work/chart.gp"; done
row "gnuplot: one two-panel chart, 260 points, 52 boxes (whole process)" \
  "$(awk '{print $2 * 1000}' "$work/gnuplot.times" | median)" "ms"
row "gnuplot: the same run, peak memory" "$(awk '{print $3}' "$work/gnuplot.times" | median)" "KB"
row "  the replay run against gnuplot's" \
  "$(awk -v a="$cpu200" -v b="$(awk '{print $2}' "$work/gnuplot.times" | median)" 'BEGIN {printf "%.2f", a / b}')" "x"

# ---- a crowded folder: 10,000 other files and lower-case data names ------------------------
crowd=$work/crowd
mkdir -p "$crowd"
for f in "$demo"/*.DJA; do cp "$f" "$crowd/$(basename "$f" | tr 'A-Z' 'a-z')"; done
(cd "$crowd" && seq -f 'note%05g.txt' 1 10000 | xargs touch)
sync  # the new files written back first, so that their writeback is not timed with the runs
cpu_crowd=$(replay_runs crowd200 "$crowd" "${start_keys}${lefts}x")
row "replay 200-redraw run, folder of 10,000 files, lower-case names" \
  "$(awk -v s="$cpu_crowd" 'BEGIN {printf "%.1f", s * 1000}')" "ms"
row "replay 200-redraw run, demo folder" "$(awk -v s="$cpu200" 'BEGIN {printf "%.1f", s * 1000}')" "ms"
row "start to the year list, folder of 10,000 files (whole process)" \
  "$(awk -v s="$(replay_runs crowdstart "$crowd" '{F1}' 20)" 'BEGIN {printf "%.1f", s * 1000}')" "ms"
row "start to the year list, demo folder (whole process)" \
  "$(awk -v s="$(replay_runs demostart "$demo" '{F1}' 50)" 'BEGIN {printf "%.1f", s * 1000}')" "ms"

# ---- a large user file over the plot of 2000 ------------------------------------------------
# The demo pairs copied under later year numbers, so the catalogue runs to 2000 ("00").
late=$work/late
mkdir -p "$late"
cp "$demo"/*.DJA "$late/"
for y in $(seq 90 100); do
  src=$(( 86 + (y - 90) % 4 ))
  digits=$(printf '%02d' $(( y % 100 )))
  cp "$demo/DJ${src}N.DJA" "$late/DJ${digits}N.DJA"
  cp "$demo/VOL${src}N.DJA" "$late/VOL${digits}N.DJA"
done
awk 'BEGIN {srand(3); for (i = 0; i < 100000; ++i) printf "%.2f\r\n", 1500 + 1000 * rand()}' >"$late/USER.TXT"
late_keys='{F1}20{Enter} w'
user_keys='{F2}82{Enter}dUSER.TXT{Enter}'
per_redraw() {  # KEYS: CPU per redraw from 200-move and no-move runs, in ms
  local with without
  with=$(replay_runs late_with "$late" "$1${lefts}x")
  without=$(replay_runs late_without "$late" "$1x")
  awk -v a="$with" -v b="$without" 'BEGIN {printf "%.3f", (a - b) * 1000 / 200}'
}
row "52-week plot of 2000 with a 100,000-value daily user file (82)" "$(per_redraw "$late_keys$user_keys")" "ms/redraw"
row "52-week plot of 2000 without a user file" "$(per_redraw "$late_keys")" "ms/redraw"

# ---- CPU of a live process --------------------------------------------------------------
cpu_ns() {  # PID: nanoseconds on the CPU, all its threads
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'
}
settle() {  # PID: waits until the process has used no CPU for half a second
  local a b
  b=$(cpu_ns "$1")
  while :; do sleep 0.5; a=$b; b=$(cpu_ns "$1"); [ "$a" = "$b" ] && break; done
}
status_field() { awk -v k="$2:" '$1 == k {print $2}' /proc/"$1"/status; }

# ---- the window under Xvfb -------------------------------------------------------------------
echo "Window ..." >&2
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
window_run() {  # RENDERER: one run; appends "cpu_ms_per_redraw rss_kb threads idle_ms"
  (cd "$demo" && VELMORANCE_DISPLAY=window VELMORANCE_RENDERER=$1 exec "$program") >/dev/null 2>&1 &
  local pid=$! before after idle0 idle1
  xdotool search --sync --name '^Velmorance' windowfocus --sync key --delay 80 F1 9 Return space w >/dev/null
  sleep 1
  settle "$pid"
  before=$(cpu_ns "$pid")
  xdotool key --delay 15 $(repeat 200 'Left ')
  settle "$pid"
  after=$(cpu_ns "$pid")
  idle0=$(cpu_ns "$pid"); sleep 10; idle1=$(cpu_ns "$pid")
  echo "$(( (after - before) / 200 )) $(status_field "$pid" VmRSS) $(status_field "$pid" Threads) $(( idle1 - idle0 ))" \
    >>"$work/window-$1.txt"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
}
window_runs=$(( runs < 3 ? runs : 3 ))  # each run idles 10 s
for renderer in software accelerated; do
  : >"$work/window-$renderer.txt"
  for ((i = 0; i < window_runs; ++i)); do window_run "$renderer"; done
  f=$work/window-$renderer.txt
  row "window 960x720 ($renderer): CPU per plot redraw incl. present" \
    "$(awk '{printf "%.2f\n", $1 / 1e6}' "$f" | median)" "ms"
  row "window ($renderer): resident memory" "$(awk '{print $2}' "$f" | median)" "KB"
  row "window ($renderer): threads" "$(awk '{print $3}' "$f" | median)" ""
  row "window ($renderer): idle CPU at the key loop over 10 s" "$(awk '{printf "%.3f\n", $4 / 1e6}' "$f" | median)" "ms"
done

# ---- the terminal under tmux -----------------------------------------------------------------
echo "Terminal ..." >&2
: >"$work/terminal.txt"
for ((i = 0; i < window_runs; ++i)); do
  tmux_sock=$work/tmux.sock
  rm -f "$work/pid"
  tmux -S "$tmux_sock" -f /dev/null new-session -d -s v -x 80 -y 25 -c "$demo" -- \
    sh -c "echo \$\$ > '$work/pid'; exec env VELMORANCE_DISPLAY=terminal ESCDELAY=25 LANG=C.UTF-8 '$program'"
  tmux -S "$tmux_sock" set -g status off >/dev/null
  tmux -S "$tmux_sock" set -g window-size manual >/dev/null
  for _ in $(seq 50); do [ -s "$work/pid" ] && break; sleep 0.1; done
  pid=$(cat "$work/pid")
  for k in F1 9 Enter Space l; do sleep 0.3; tmux -S "$tmux_sock" send-keys -t v "$k"; done
  sleep 1
  settle "$pid"
  before=$(cpu_ns "$pid")
  tmux -S "$tmux_sock" send-keys -t v -N 200 Left
  settle "$pid"
  after=$(cpu_ns "$pid")
  idle0=$(cpu_ns "$pid"); sleep 10; idle1=$(cpu_ns "$pid")
  echo "$(( (after - before) / 200 )) $(( idle1 - idle0 ))" >>"$work/terminal.txt"
  tmux -S "$tmux_sock" kill-server
  tmux_sock=""
done
row "terminal 80x25: CPU per listing move incl. ncurses output" \
  "$(awk '{printf "%.3f\n", $1 / 1e6}' "$work/terminal.txt" | median)" "ms"
row "terminal: idle CPU at the key loop over 10 s" "$(awk '{printf "%.3f\n", $2 / 1e6}' "$work/terminal.txt" | median)" "ms"

# ---- bytes on a slow link ---------------------------------------------------------------------
# What one move costs a link: the bytes written to an 80 x 24 pty per Left, in each symbol set.
echo "Terminal bytes ..." >&2
for set in quadrants halves ascii; do
  while read -r display bytes; do
    row "terminal 80x24 ($set): bytes written for one $display move" "$bytes" "B"
  done < <(VELMORANCE_TERMINAL_GRAPHICS=$set python3 "$top/tools/pty-bytes.py" "$demo" "$program")
done

printf '\n%-62s %12s  %s\n' "figure (median of $runs runs; window and terminal of $window_runs)" "value" "unit"
printf '%s\n' "${rows[@]}"
