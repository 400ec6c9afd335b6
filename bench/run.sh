#!/usr/bin/env bash
# Times VORN's record dumps against cat on a large table in a RAM-backed directory, and reports the ratios and
# peak memory. With --smoke: a small table, checking only that every command runs.
set -euo pipefail
cd "$(dirname "$0")/.."

smoke=0
[ "${1:-}" = "--smoke" ] && smoke=1
megabytes=${BENCH_MEGABYTES:-1024}
[ $smoke = 1 ] && megabytes=2
runs=${BENCH_RUNS:-3}
[ $smoke = 1 ] && runs=1

if [ ! -x build/release/vorn ] || [ ! -x build/release/make_tables ] || [ $smoke = 0 ]; then
  make --no-print-directory build >/dev/null
fi
vorn=$PWD/build/release/vorn
tables=$PWD/build/release/make_tables

base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/vorn-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

measure() {  # measure OUTPUT COMMAND...: prints "seconds peak-KiB", the best of the runs
  local out=$1 best="" peak=0 s kib
  shift
  for _ in $(seq "$runs"); do
    read -r s kib < <("$tables" measure "$out" -- "$@")
    if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$s; fi
    [ "$kib" -gt "$peak" ] && peak=$kib
  done
  echo "$best $peak"
}

run_table() {  # run_table NAME [wide]
  local name=$1 kind=${2:-}
  local table=$work/$name.dbf
  "$tables" bench "$table" "$megabytes" $kind
  echo "table $name: $(du -h "$table" | cut -f1)"
  read -r cat_s _ < <(measure "$work/out" cat "$table")
  printf '  %-14s %8.3f s\n' "cat" "$cat_s"
  # GNU cat copies file to file inside the kernel (copy_file_range); dd shows what a copy through user
  # space costs, which is the work any filter does.
  read -r dd_s _ < <(measure "$work/out" dd if="$table" bs=64K status=none)
  printf '  %-14s %8.3f s\n' "dd bs=64K" "$dd_s"
  for args in "/do /sdf" "/do /dlm" "/do"; do
    # shellcheck disable=SC2086
    read -r s kib < <(cd "$work" && measure "$work/out" "$vorn" $args "$name")
    [ -s "$work/out" ] || { echo "no output from vorn $args" >&2; exit 1; }
    if [ $smoke = 1 ]; then
      printf '  vorn %-9s ran, %s KiB peak\n' "$args" "$kib"
    else
      printf '  vorn %-9s %8.3f s  %5.2f x cat  %6d KiB peak\n' "$args" "$s" "$(awk -v a="$s" -v b="$cat_s" 'BEGIN { print (b > 0 ? a / b : 0) }')" "$kib"
    fi
  done
  rm -f "$table" "$work/out"
}

run_table people
run_table wide wide

# A directory of small tables: /id with the names expanded by the shell (one argument a name) against the
# quoted pattern, whose cost must grow with the number of files alike.
run_directory() {  # run_directory COUNT
  local count=$1 dir=$work/dir$1
  mkdir -p "$dir"
  "$tables" directory "$dir" "$count"
  read -r quoted kib < <(cd "$dir" && measure "$work/out" "$vorn" /id '*.*')
  # shellcheck disable=SC2046
  read -r expanded _ < <(cd "$dir" && measure "$work/out" "$vorn" /id $(cd "$dir" && echo *))
  if [ $smoke = 1 ]; then
    printf '  /id over %6d files ran, %s KiB peak\n' "$count" "$kib"
  else
    printf '  /id over %6d files: quoted %7.3f s, shell-expanded %7.3f s (%5.2f x), %6d KiB peak\n' "$count" \
      "$quoted" "$expanded" "$(awk -v a="$expanded" -v b="$quoted" 'BEGIN { print (b > 0 ? a / b : 0) }')" "$kib"
  fi
  rm -rf "$dir" "$work/out"
}
echo "directory of small tables:"
if [ $smoke = 1 ]; then
  run_directory 50
else
  for count in 1000 10000 100000; do run_directory "$count"; done
fi
echo "bench: done"
