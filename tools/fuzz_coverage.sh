#!/usr/bin/env bash
# Replays the fuzz corpus of build/fuzz/corpus through coverage-instrumented targets and prints llvm-cov's
# summary of src/: what a fuzz campaign reached.
set -euo pipefail
cd "$(dirname "$0")/.."
CXX=clang++ cmake -S . -B build/coverage -DCMAKE_BUILD_TYPE=Debug -DVORN_FUZZ=ON -DVORN_COVERAGE=ON \
  -DVORN_TESTS=OFF >/dev/null
cmake --build build/coverage -j "$(nproc)" --target file_reports_fuzzer command_words_fuzzer \
  keys_and_characters_fuzzer >/dev/null
rm -f build/coverage/*.profraw
objects=()
for target in file_reports command_words keys_and_characters; do
  LLVM_PROFILE_FILE="build/coverage/$target.profraw" build/coverage/"$target"_fuzzer -runs=0 \
    build/fuzz/corpus/"$target" >/dev/null 2>&1
  objects+=(-object build/coverage/"$target"_fuzzer)
done
llvm-profdata merge -sparse build/coverage/*.profraw -o build/coverage/fuzz.profdata
llvm-cov report "${objects[@]:1}" -instr-profile=build/coverage/fuzz.profdata "$PWD/src" | tail -1
echo "without the POSIX platform, which the targets replace by the in-memory one:"
llvm-cov report "${objects[@]:1}" -instr-profile=build/coverage/fuzz.profdata "$PWD/src" \
  -ignore-filename-regex='platform/posix/' | tail -1
