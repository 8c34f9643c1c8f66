#!/usr/bin/env bash
# Prints veve's speed on this machine beside the peer renderers' figures (measured once on a
# machine like these, same scene: the round seal with its ring text, star and a line; peers
# at 1500 px, veve at 1000 %). Builds the benchmarks first. Each figure is the median of
# five runs; a loaded machine gives larger ones, so the load is printed too.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$("$top/scripts/build.sh" --target bench_render bench_export bench_startup | tail -n 1)
reps=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv)

# median NAME CSV: the median real time of benchmark NAME in milliseconds.
median() {
  awk -F, -v name="\"$1_median\"" '$1 == name { printf "%.2f", $3 * ($5 == "\"us\"" ? 0.001 : 1) }' <<<"$2"
}

# Apart: the CSV writer wants the same counters in every row.
render=$("$build/bench/bench_render" "${reps[@]}" --benchmark_filter='BM_ClearWholeCanvas' \
  2>/dev/null; "$build/bench/bench_render" "${reps[@]}" \
  --benchmark_filter='BM_RenderPassRoundScene' 2>/dev/null)
export_=$("$build/bench/bench_export" "${reps[@]}" --benchmark_filter='BM_PassCutWritePng/2910' \
  2>/dev/null)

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
startup=$("$build/bench/bench_startup" "${reps[@]}" 2>/dev/null)
where=${DISPLAY:+"Xvfb $DISPLAY"}
[ -n "$xvfb" ] && kill "$xvfb"

floor=$(median BM_ClearWholeCanvas "$render")
pass1000=$(median BM_RenderPassRoundScene/2910 "$render")
pass100=$(median BM_RenderPassRoundScene/291 "$render")
ratio=$(awk -v a="$pass1000" -v b="$floor" 'BEGIN { printf "%.1f", a / b }')

echo "veve $(git -C "$top" describe --always --dirty 2>/dev/null), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| | veve here | SealUtil (Java 17) | drawstamputils (Node) | goal |"
echo "|---|---|---|---|---|"
echo "| render only, warm, in process, 1000 % | $pass1000 ms ($ratio x clearing the canvas, $floor ms) | 4.3 ms | 30 ms | under 1.5 ms, within 2.5 x clearing |"
echo "| render only, warm, in process, 100 % | $pass100 ms | | | under 1 ms |"
echo "| render + PNG + write, in process | $(median BM_PassCutWritePng/2910 "$export_") ms | 62 ms | 94 ms | under 25 ms |"
echo "| whole \`veve-render --zoom 1000 -o x.png\` | $(median BM_RenderProcessZoom1000Png/real_time "$startup") ms | about 2 x veve (JVM start) | | under 150 ms |"
echo "| designer: exec to first painted seal (${where:-offscreen}) | $(median BM_DesignerExecToFirstPaint/manual_time "$startup") ms | | | under 400 ms |"
