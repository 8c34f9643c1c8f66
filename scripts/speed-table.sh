#!/usr/bin/env bash
# Prints veve's speed measured here and now, and, apart from it, the figures of the open seal
# generators as they were measured elsewhere (they are not run here). Builds the benchmarks
# first. Each figure of veve is the median of five runs (the whole-process ratios: of fifteen
# alternating rounds with the floor); a loaded machine gives larger ones, so the load is printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$("$top/scripts/build.sh" --target bench_render bench_export bench_vector bench_startup \
  bench_batch bench_window | tail -n 1)
reps=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# column NAME COLUMN CSV: a column of benchmark NAME's row, found by its header; times in ms.
column() {
  awk -F, -v name="\"$1\"" -v col="$2" '
    /^name,/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); head[h] = i }; next }
    $1 == name {
      v = $(head[col])
      unit = $(head["time_unit"]); gsub(/"/, "", unit)
      if (col == "real_time" || col == "cpu_time")
        v *= (unit == "us" ? 0.001 : (unit == "ns" ? 1e-6 : 1))
      printf "%.2f", v
    }' <<<"$3"
}
median() { column "$1_median" real_time "$2"; }

# One program per call: the CSV writer wants the same counters in every row.
bench() { "$build/bench/$1" "${@:2}" 2>/dev/null; }
pass=$(bench bench_render "${reps[@]}" --benchmark_filter='BM_RenderPassRoundScene/2910')
png=$(bench bench_export "${reps[@]}" --benchmark_filter='BM_PassCutWritePng/2910')
dpi=$(bench bench_vector "${reps[@]}" --benchmark_filter='BM_PngOf42mmSeal/600$')
batch=$(bench bench_batch "${reps[@]}" --benchmark_filter='BM_BatchToPng/100/2/200')
window=$(bench bench_window "${reps[@]}" --benchmark_filter='BM_KindFromMenuToPaintedSeal')

# The designer on a real X server when one can be started, as a user sees it.
xvfb=""
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  for n in $(seq 90 99); do
    if [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1280x800x24 >/dev/null 2>&1 &
      xvfb=$!
      export DISPLAY=":$n"
      sleep 1
      break
    fi
  done
fi
first=$(bench bench_startup "${reps[@]}" --benchmark_filter='BM_DesignerExecToFirstPaint')
where=${DISPLAY:+"Xvfb $DISPLAY"}
[ -n "$xvfb" ] && kill "$xvfb"
zoom=$(bench bench_startup --benchmark_format=csv --benchmark_filter='BM_Zoom1000OverFloor')
dpi_run=$(bench bench_startup --benchmark_format=csv --benchmark_filter='BM_Dpi600OverFloor')

zf=BM_Zoom1000OverFloor/iterations:15/manual_time
df=BM_Dpi600OverFloor/iterations:15/manual_time
echo "veve $(git -C "$top" describe --always --dirty 2>/dev/null), $(nproc) cores," \
  "load $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after"
echo
echo "Measured here, now:"
echo
echo "| | veve | goal |"
echo "|---|---|---|"
echo "| draw only, warm (round seal, 1000 %) | $(median BM_RenderPassRoundScene/2910 "$pass") ms | under 1.5 ms |"
echo "| draw + PNG + write, warm | $(median BM_PassCutWritePng/2910 "$png") ms | under 25 ms |"
echo "| 600 dpi picture of the 42 mm seal, in process | $(median BM_PngOf42mmSeal/600 "$dpi") ms | under 25 ms |"
echo "| whole \`veve-render --zoom 1000 -o x.png\` | $(column $zf run_ms "$zoom") ms, $(column $zf ratio "$zoom") x the floor ($(column $zf floor_ms "$zoom") ms) | at most 1.25 x the floor |"
echo "| whole \`veve-render --export-dpi 600 -o x.png\` | $(column $df run_ms "$dpi_run") ms, $(column $df ratio "$dpi_run") x the floor ($(column $df floor_ms "$dpi_run") ms) | at most 1.3 x the floor |"
echo "| 200 seals, batch (100 %, two workers) | $(median BM_BatchToPng/100/2/200/real_time "$batch") ms | |"
echo "| designer: a kind from the menu to the painted seal, warm | $(median BM_KindFromMenuToPaintedSeal "$window") ms | under 30 ms |"
echo "| designer: exec to first painted seal (${where:-offscreen}) | $(median BM_DesignerExecToFirstPaint/manual_time "$first") ms | under 400 ms |"
echo
echo "The floor: a program that starts a QGuiApplication, fills a picture of the export's size"
echo "and kind and writes it as PNG (bench/startupfloor)."
echo
echo "Measured elsewhere, not here: the same 42 mm seal (12-character ring, star, centre text,"
echo "code) at the same pixel sizes, side by side in one run, medians of 7 alternating rounds on"
echo "a 2-core machine at load 6, December 2026, against veve 0.1.0 before its 600 dpi and"
echo "start-up work:"
echo
echo "| | veve then | SealUtil (Java) | drawstamputils (canvas) |"
echo "|---|---|---|---|"
echo "| draw only, warm | 1.57 ms | 20.1 ms | 82.3 ms |"
echo "| draw + PNG + write, warm | 26.6 ms | 245 ms | 308 ms |"
echo "| whole process to a PNG at 1000 % | 231 ms | 1819 ms | 1204 ms |"
echo "| 600 dpi picture (1029 px), in process | 138 ms | 223 ms | 120 ms |"
echo "| 600 dpi picture, whole process | 343 ms | 1496 ms | 1034 ms |"
echo "| 200 seals, batch | 1.00 s | 26.0 s | 34.4 s |"
