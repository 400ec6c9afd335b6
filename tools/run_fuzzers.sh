#!/usr/bin/env bash
# Runs every fuzz target of the given build folders (build/fuzz, and build/fuzz-small with buffers of a few
# hundred bytes) for SECONDS each, side by side, each from a corpus kept in its folder (seeded with
# tests/fuzz/corpus). An input that breaks a property is left in FOLDER/artifacts and fails the run: once the
# fault is mended, copy it into tests/fuzz/corpus/TARGET so the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
folders=("${@:-build/fuzz}")
runs=()
pids=()
for folder in "${folders[@]}"; do
  for fuzzer in "$folder"/*_fuzzer; do
    target=$(basename "$fuzzer" _fuzzer)
    corpus=$folder/corpus/$target
    mkdir -p "$corpus" "$folder/artifacts/$target"
    cp -n tests/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=70000 \
      -artifact_prefix="$folder/artifacts/$target/" -print_final_stats=1 "$corpus" > "$folder/$target.log" 2>&1 &
    pids+=($!)
    runs+=("$folder/$target")
  done
done
status=0
for i in "${!runs[@]}"; do
  if wait "${pids[$i]}"; then
    count=$(sed -n 's/^stat::number_of_executed_units: *//p' "${runs[$i]}.log")
    echo "fuzz ${runs[$i]}: ${count:-?} runs, no fault"
  else
    echo "fuzz ${runs[$i]}: FAULT, see ${runs[$i]}.log and the artifacts beside it" >&2
    tail -30 "${runs[$i]}.log" >&2
    status=1
  fi
done
exit $status
