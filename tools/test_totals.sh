#!/usr/bin/env bash
# The last line of `make test`: the tests of every build it ran, added up from ctest's own closing lines
# ("100% tests passed, 0 tests failed out of 193"), after the install checks, the fuzz run and the benchmark
# smoke run have passed.
# usage: tools/test_totals.sh CTEST_LOG...
set -euo pipefail
passed=0 failed=0
for log in "$@"; do
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  [ -n "$line" ] || { echo "test_totals: no ctest summary in $log" >&2; exit 1; }
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<< "$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<< "$line")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
done
echo "totals: $passed passed, $failed failed"
