#!/usr/bin/env bash
# Runs the Linux and the Windows program (under wine) side by side on the sample files, the writers' tables
# and generated tables, and compares standard output, standard error and the exit status of every run. The
# only difference allowed is the one the systems make: the /id heading names the current directory as
# Windows shows it (Z:\work\...\) against /work/.../.
# usage: tools/compare_windows.sh LINUX_VORN WINDOWS_VORN_EXE
set -uo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Generated tables: a standard and a wide one of the benchmark's kinds, small, and a table whose name is not
# ASCII (wine hands names to Windows in the locale's character set: UTF-8 here, as a Windows name is whole).
export LC_ALL=C.UTF-8
mkdir -p "$work/generated"
"$root/build/release/make_tables" bench "$work/generated/standard.dbf" 1 >/dev/null
"$root/build/release/make_tables" bench "$work/generated/wide.dbf" 1 wide >/dev/null
cp "$root/examples/people.dbf" "$work/generated/"$'caf\xC3\xA9.dbf'

runs=0
differences=0

# The heading's directory in the form of POSIX, so that both sides can be compared.
posix_heading() {
  sed -E '/^ID of files in directory [A-Z]:\\/ { s/directory [A-Z]:\\/directory \//; s/\\/\//g; }' "$1"
}

# compare DIRECTORY ARGUMENT...: one run of each program in DIRECTORY, input from /dev/null.
compare() {
  local directory=$1
  shift
  (cd "$directory" && "$linux" "$@" >"$work/l.out" 2>"$work/l.err" </dev/null; echo $? >"$work/l.rc")
  (cd "$directory" && wine "$windows" "$@" >"$work/w.out" 2>"$work/w.err" </dev/null; echo $? >"$work/w.rc")
  runs=$((runs + 1))
  posix_heading "$work/w.out" >"$work/w.shown"
  local what
  for what in out:shown err:err rc:rc; do
    if ! cmp -s "$work/l.${what%%:*}" "$work/w.${what##*:}"; then
      differences=$((differences + 1))
      echo "differs (${what%%:*}) in ${directory#"$root"/}: vorn $*"
      diff <(od -c "$work/l.${what%%:*}") <(od -c "$work/w.${what##*:}") | head -8
      break
    fi
  done
}

for directory in "$root/examples" "$root/tests/fixtures/writers" "$work/generated"; do
  compare "$directory"
  compare "$directory" /q
  compare "$directory" /h
  compare "$directory" NOSUCH
  compare "$directory" /id '*.*'
  compare "$directory" /x /id '*.*'
  compare "$directory" /a '*.*'
  compare "$directory" /a /x '*.*'
  for table in "$directory"/*.dbf "$directory"/*.ntx "$directory"/*.ndx; do
    [ -e "$table" ] || continue
    name=$(basename "$table")
    compare "$directory" /a "$name"
    compare "$directory" /a /x "$name"
    case $name in *.dbf) ;; *) continue ;; esac
    compare "$directory" /a /d "$name"
    compare "$directory" /a /x /do "$name"
    compare "$directory" /a /x /do /sdf "$name"
    compare "$directory" /a /x /do /dlm "$name"
    compare "$directory" /a /x /do '/dlm;' "$name"
    compare "$directory" /csv "$name"
    compare "$directory" '/csv;' /del "$name"
    compare "$directory" /json /del "$name"
  done
done

echo "compared $runs runs of both programs: $differences differ"
[ "$differences" -eq 0 ]
