#!/usr/bin/env bash
# Times VORN's record dumps and exports against cat on a large table in a RAM-backed directory, and reports
# each against its floor (the larger of cat of the table and writing the output's own bytes), the memory it
# adds to `vorn --version`, and its time on two cores. With --smoke: a small table, checking only that every
# command runs. BENCH_BASELINE=PATH times another vorn binary beside the built one, in the same run, for a
# before-and-after figure.
set -euo pipefail
cd "$(dirname "$0")/.."

smoke=0
[ "${1:-}" = "--smoke" ] && smoke=1
megabytes=${BENCH_MEGABYTES:-1024}
[ $smoke = 1 ] && megabytes=2
runs=${BENCH_RUNS:-3}
baseline=${BENCH_BASELINE:-}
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

once() {  # once OUTPUT COMMAND...: prints "seconds peak-KiB" of one run
  local out=$1
  shift
  "$tables" measure "$out" -- "$@"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > 0 ? a / b : 0) }'; }
larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (a > b ? a : b) }'; }
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b ? a : b) }'; }
# Memory is what VORN adds: its peak less the peak of `vorn --version`, which holds only the C library's and
# the C++ runtime's pages, shared with every program.
read -r _ version_kib < <("$tables" measure /dev/null -- "$vorn" --version)
echo "vorn --version: $version_kib KiB peak (what the memory figures below are above)"
# Two cores, as a small CI machine has: every output again under taskset, where there is more than two.
two_cores=""
if command -v taskset >/dev/null && [ "$(nproc)" -gt 2 ]; then two_cores="taskset -c 0,1"; fi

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
  # Into a pipe, against a copy through one: the reader's side costs the same in both.
  read -r pipe_s _ < <(measure "$work/out" sh -c 'cat "$1" | cat' sh "$table")
  printf '  %-14s %8.3f s\n' "cat | cat" "$pipe_s"
  # The goals: every output within 1.15x of its floor into a file, the larger of cat of the table and writing
  # as many bytes as the output holds (/check writes a page: cat is its floor), and within 1.1x of its floor
  # into a pipe, the larger of cat | cat and its own output through cat | cat; at most 1.5 MiB above
  # `vorn --version`.
  local file_goal=1.15 pipe_goal=1.1 csv_s="" pg_s=""
  for args in "/do /sdf" "/do /dlm" "/do" "/csv" "/json" "/pg" "/sqlite" "/check"; do
    if [ $smoke = 1 ]; then
      # shellcheck disable=SC2086
      read -r _ kib < <(cd "$work" && once "$work/out" "$vorn" $args "$name")
      [ -s "$work/out" ] || { echo "no output from vorn $args" >&2; exit 1; }
      # shellcheck disable=SC2086
      (cd "$work" && "$vorn" $args "$name" | cat > /dev/null)
      printf '  vorn %-9s ran, %s KiB peak\n' "$args" "$kib"
      continue
    fi
    # The output once, for the size of its floor; then every figure of it in rounds, each round measuring
    # them all one after another, so that a slow spell of the machine falls on all alike: the best of each.
    # shellcheck disable=SC2086
    (cd "$work" && "$vorn" $args "$name" > "$work/layout")
    [ -s "$work/layout" ] || { echo "no output from vorn $args" >&2; exit 1; }
    local bytes s="" p="" c="" cp="" fs="" fp="" ts="" tb="" bs="" bp="" kib=0 bkib=0 with_baseline=""
    bytes=$(stat -c %s "$work/layout")
    if [ -n "$baseline" ]; then
      # shellcheck disable=SC2086
      (cd "$work" && "$baseline" $args "$name" > "$work/out" 2>&1) || true
      # A baseline from before an option has only its bad-option message to show.
      grep -q "Invalid command line option" "$work/out" || with_baseline=1
    fi
    for _ in $(seq "$runs"); do
      # shellcheck disable=SC2086
      read -r x k < <(cd "$work" && once "$work/out" "$vorn" $args "$name"); s=$(least "$x" "$s"); kib=$(larger "$k" "$kib")
      # shellcheck disable=SC2086
      read -r x _ < <(cd "$work" && once "$work/out" sh -c '"$0" "$@" | cat' "$vorn" $args "$name"); p=$(least "$x" "$p")
      read -r x _ < <(once "$work/out" cat "$table"); c=$(least "$x" "$c")
      read -r x _ < <(once "$work/out" sh -c 'cat "$1" | cat' sh "$table"); cp=$(least "$x" "$cp")
      if [ "$args" != /check ]; then
        read -r x _ < <(once "$work/out" dd if=/dev/zero bs=64K count=$((bytes / 65536)) status=none); fs=$(least "$x" "$fs")
        read -r x _ < <(once "$work/out" sh -c 'cat "$1" | cat' sh "$work/layout"); fp=$(least "$x" "$fp")
      fi
      if [ -n "$two_cores" ]; then
        # shellcheck disable=SC2086
        read -r x _ < <(cd "$work" && once "$work/out" $two_cores "$vorn" $args "$name"); ts=$(least "$x" "$ts")
        if [ -n "$with_baseline" ]; then
          # shellcheck disable=SC2086
          read -r x _ < <(cd "$work" && once "$work/out" $two_cores "$baseline" $args "$name"); tb=$(least "$x" "$tb")
        fi
      fi
      if [ -n "$with_baseline" ]; then
        # shellcheck disable=SC2086
        read -r x k < <(cd "$work" && once "$work/out" "$baseline" $args "$name"); bs=$(least "$x" "$bs"); bkib=$(larger "$k" "$bkib")
        # shellcheck disable=SC2086
        read -r x _ < <(cd "$work" && once "$work/out" sh -c '"$0" "$@" | cat' "$baseline" $args "$name"); bp=$(least "$x" "$bp")
      fi
    done
    rm -f "$work/layout" "$work/out"
    printf '  vorn %-9s %8.3f s  %5.2f x cat  pipe %5.2f x cat|cat  %6d KiB peak, %5d above --version (goal 1536)\n' \
      "$args" "$s" "$(ratio "$s" "$c")" "$(ratio "$p" "$cp")" "$kib" $((kib - version_kib))
    # The floor of a layout: writing as many bytes as it writes (zeros, from user space), and copying its
    # very output through a pipe. An output larger than the table cannot reach the table's ratios.
    # /check writes a page: cat of the table is its floor.
    local floor_s=$c floor_p=$cp
    if [ "$args" != /check ]; then
      floor_s=$(larger "$fs" "$c")
      floor_p=$(larger "$fp" "$cp")
      printf '  floor %-8s %8.3f s  pipe %8.3f s  (cat %6.3f s, cat|cat %6.3f s; its own %d MB: %6.3f s, through cat|cat %6.3f s)\n' \
        "$args" "$floor_s" "$floor_p" "$c" "$cp" $((bytes / 1000000)) "$fs" "$fp"
    else
      printf '  floor %-8s %8.3f s  pipe %8.3f s  (cat of the table, cat|cat)\n' "$args" "$floor_s" "$floor_p"
    fi
    printf '  vs floor %-5s file %5.2f x (goal %s)  pipe %5.2f x (goal %s)\n' \
      "$args" "$(ratio "$s" "$floor_s")" "$file_goal" "$(ratio "$p" "$floor_p")" "$pipe_goal"
    if [ -n "$two_cores" ]; then
      local before_two=""
      [ -n "$tb" ] && before_two=$(printf '  before %8.3f s' "$tb")
      printf '  two cores %-4s %8.3f s  %5.2f x the floor%s\n' "$args" "$ts" "$(ratio "$ts" "$floor_s")" "$before_two"
    fi
    [ "$args" = /csv ] && csv_s=$s
    [ "$args" = /pg ] && pg_s=$s
    if [ -n "$bs" ]; then
      printf '  before %-7s %8.3f s  %5.2f x cat              pipe %5.2f x cat|cat              %6d KiB peak\n' \
        "$args" "$bs" "$(ratio "$bs" "$c")" "$(ratio "$bp" "$cp")" "$bkib"
    fi
  done
  # Choosing: the last ten records (a seek, never a read of the rest), and two fields of every record.
  local two
  two=$(cd "$work" && "$vorn" /csv /first:0 "$name" | head -n 1 | cut -d, -f1,2 | tr -d '\r')
  for args in "/csv /last:10" "/csv /fields:$two"; do
    # shellcheck disable=SC2086
    read -r s kib < <(cd "$work" && measure "$work/out" "$vorn" $args "$name")
    if [ $smoke = 1 ]; then
      printf '  vorn %-9s ran, %s KiB peak\n' "$args" "$kib"
    else
      printf '  vorn %-22s %8.3f s  %5.2f x cat  %6d KiB peak\n' "$args" "$s" "$(ratio "$s" "$cat_s")" "$kib"
    fi
  done
  rm -f "$work/out"
  # The whole load into a private PostgreSQL server, where one can be started, beside pgdbf's.
  [ $smoke = 0 ] && [ "$kind" != wide ] && time_loads "$table"
  # Another exporter on the same table, where one is installed (Debian's pgdbf, which writes a psql script
  # too): the goals are /csv 3x faster and /pg 5x.
  if [ $smoke = 0 ] && command -v pgdbf >/dev/null; then
    read -r pgdbf_s _ < <(measure "$work/out" pgdbf "$table")
    printf '  %-14s %8.3f s  /csv is %5.2f x faster (goal 3), /pg %5.2f x (goal 5)\n' "pgdbf" "$pgdbf_s" \
      "$(ratio "$pgdbf_s" "$csv_s")" "$(ratio "$pgdbf_s" "$pg_s")"
  fi
  rm -f "$table" "$work/out"
}

# time_loads TABLE: `vorn /pg TABLE | psql` and `pgdbf TABLE | psql` into a server of its own (initdb into the
# work directory, a Unix socket there only, fsync off, stopped at once), the best of the runs. The server's
# time is most of a load: the script's own time is the figure above.
time_loads() {
  local table=$1 bin as="" data=$work/pgdata
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  { [ -x "$bin/initdb" ] && command -v psql >/dev/null; } || { echo "  (no PostgreSQL server here: no load timed)"; return; }
  if [ "$(id -u)" = 0 ]; then
    id postgres >/dev/null 2>&1 || { echo "  (no postgres user to run a server as: no load timed)"; return; }
    as="runuser -u postgres --"
    chown postgres "$work"
  fi
  $as "$bin/initdb" -D "$data" -U postgres -A trust -E UTF8 --locale=C >/dev/null 2>&1 || { echo "  (initdb failed)"; return; }
  $as "$bin/pg_ctl" -D "$data" -w -l "$data/log" -o "-k $work -c listen_addresses='' -c fsync=off" start >/dev/null 2>&1 ||
    { echo "  (the server did not start)"; return; }
  local psql="psql -h $work -U postgres -d postgres -X -q -v ON_ERROR_STOP=1" vorn_load pgdbf_load
  read -r vorn_load _ < <(measure "$work/out" sh -c "\"\$0\" /pg /drop \"\$1\" | $psql" "$vorn" "$table")
  printf '  %-14s %8.3f s\n' "/pg | psql" "$vorn_load"
  if command -v pgdbf >/dev/null; then
    read -r pgdbf_load _ < <(measure "$work/out" sh -c "pgdbf \"\$0\" | $psql" "$table")
    printf '  %-14s %8.3f s\n' "pgdbf | psql" "$pgdbf_load"
  fi
  $as "$bin/pg_ctl" -D "$data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$data"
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
    printf '  /id over %6d files: quoted %7.3f s, shell-expanded %7.3f s (%5.2f x, goal 3), %6d KiB peak (goal 4096)\n' \
      "$count" "$quoted" "$expanded" "$(ratio "$expanded" "$quoted")" "$kib"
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
