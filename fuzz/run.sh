#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) in build-fuzz and runs one or all of
# them for a number of seconds each; all of them run side by side under nice.
#   fuzz/run.sh figure|metafile|storedpicture|cli|designfile|batchplan|stamp|all SECONDS
# New inputs and findings go to build-fuzz/work/TARGET/, never into fuzz/corpus/: look at the
# findings, minimise them, and copy the ones worth keeping into fuzz/corpus/TARGET/.
set -euo pipefail

usage() {
  echo "usage: $0 figure|metafile|storedpicture|cli|designfile|batchplan|stamp|all SECONDS" >&2
  exit 2
}
[ $# -eq 2 ] || usage
what=$1
seconds=$2
[[ $seconds =~ ^[0-9]+$ ]] || usage
case $what in
  figure | metafile | storedpicture | cli | designfile | batchplan | stamp) targets=("$what") ;;
  all) targets=(figure metafile storedpicture cli designfile batchplan stamp) ;;
  *) usage ;;
esac

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$source_dir/build-fuzz

build_targets=()
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
# One build at a time, when several runs start together.
mkdir -p "$build_dir"
(
  flock 9
  if [ ! -f "$build_dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -G Ninja -DVEVE_FUZZ=ON \
      -DVEVE_BUILD_TESTS=OFF -DVEVE_BUILD_BENCH=OFF
  fi
  cmake --build "$build_dir" -j2 --target "${build_targets[@]}"
) 9>"$build_dir/.run-lock"

# Longest input worth trying: pictures need room for a header, a palette and some pixels.
max_len() {
  case $1 in
    figure | storedpicture | designfile) echo 65536 ;;
    metafile) echo 16384 ;;
    cli) echo 2048 ;;
    batchplan) echo 8192 ;;
    stamp) echo 65536 ;;
  esac
}

# libFuzzer stops at its first finding; it is started again until the time is up, so that one
# finding does not end the run.
run() {
  local t=$1
  local work=$build_dir/work/$t
  mkdir -p "$work/corpus" "$work/findings"
  : >"$work/log"
  local end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    local args=(
      -max_total_time=$((end - SECONDS)) -rss_limit_mb=2560 -timeout=25
      -max_len="$(max_len "$t")" -print_final_stats=1 -artifact_prefix="$work/findings/"
      "$work/corpus" "$source_dir/fuzz/corpus/$t"
    )
    local started
    started=$(grep -c INITED "$work/log" || true)
    nice -n 10 "$build_dir/fuzz/fuzz_$t" "${args[@]}" >>"$work/log" 2>&1 || true
    if [ "$(grep -c INITED "$work/log" || true)" -le "$started" ]; then
      echo "$t fails on its corpus before fuzzing: see $work/log" >&2
      break
    fi
  done
}

# Past its memory limit, a decoder in a child gets a null from malloc as in the programs,
# instead of an ASan report (and a false finding) from the child.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$source_dir/fuzz/lsan.supp

pids=()
for t in "${targets[@]}"; do
  run "$t" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

for t in "${targets[@]}"; do
  work=$build_dir/work/$t
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/log" |
    awk '{ n += $2 } END { print n + 0 }')
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/log" | tail -1 || true)
  found=$(find "$work/findings" -type f | wc -l)
  echo "$t: $runs executions, ${cov:-no coverage line}, $found findings in $work/findings (log: $work/log)"
done
