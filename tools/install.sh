#!/usr/bin/env bash
# `make install` and `make uninstall`. The install writes, beside cmake's list of the files it wrote, the
# list of the directories it made (those that did not exist before), so that the uninstall removes exactly
# both: the files, then those directories, deepest first, where they are empty.
# usage: tools/install.sh install PREFIX | tools/install.sh uninstall     (DESTDIR from the environment)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
files=$build/install_manifest.txt
dirs=$build/install_directories.txt
case $1 in
  install)
    prefix=$2
    # Which directories the files will go to: learnt from an install into a scratch directory.
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" --strip >/dev/null
    : > "$dirs.new"
    while IFS= read -r file || [ -n "$file" ]; do
      dir=$(dirname "$file")
      while [ "$dir" != / ] && [ ! -d "${DESTDIR:-}$dir" ]; do
        printf '%s\n' "$dir" >> "$dirs.new"
        dir=$(dirname "$dir")
      done
    done < "$files"
    cmake --install "$build" --prefix "$prefix" --strip
    sort -u "$dirs.new" > "$dirs" && rm -f "$dirs.new"
    ;;
  uninstall)
    [ -f "$files" ] || { echo "nothing installed from this tree"; exit 1; }
    while IFS= read -r file || [ -n "$file" ]; do rm -f -- "${DESTDIR:-}$file"; done < "$files"
    if [ -f "$dirs" ]; then
      sort -r "$dirs" | while IFS= read -r dir; do rmdir -- "${DESTDIR:-}$dir" 2>/dev/null || true; done
    fi
    rm -f "$files" "$dirs"
    ;;
  *) echo "usage: tools/install.sh install PREFIX | uninstall" >&2; exit 2 ;;
esac
