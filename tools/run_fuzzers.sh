#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each, side by side, from a corpus kept in build/fuzz/corpus
# (seeded with tests/fuzz/corpus). An input that breaks a property is left in build/fuzz/artifacts and fails
# the run: once the fault is mended, copy it into tests/fuzz/corpus/TARGET so the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(file_reports command_words keys_and_characters)
status=0
pids=()
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  artifacts=build/fuzz/artifacts/$target/
  mkdir -p "$corpus" "$artifacts"
  cp -n tests/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  build/fuzz/"$target"_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=70000 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" > build/fuzz/"$target".log 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' build/fuzz/"${targets[$i]}".log)
    echo "fuzz ${targets[$i]}: ${runs:-?} runs, no fault"
  else
    echo "fuzz ${targets[$i]}: FAULT, see build/fuzz/${targets[$i]}.log and build/fuzz/artifacts/${targets[$i]}/" >&2
    tail -30 build/fuzz/"${targets[$i]}".log >&2
    status=1
  fi
done
exit $status
