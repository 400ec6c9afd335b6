#!/usr/bin/env bash
# Runs the Windows build's tests under wine (every test that needs no POSIX terminal or fork), compares the
# Windows and the Linux program on the same files, and checks the program in a console (paging, keys,
# Ctrl-C) under a pseudo-terminal. One wine server serves the whole run: without it
# every test would wait seconds for wine's services to start.
# usage: tools/windows_tests.sh WINDOWS_BUILD_DIR LINUX_VORN [JOBS]
set -euo pipefail
build=$(realpath "$1")
linux=$2
jobs=${3:-2}
cd "$(dirname "$0")/.."

export WINEDEBUG=-all
export WINEPREFIX="$build/wineprefix"  # wine's own C: drive and registry, made on first use
mkdir -p "$WINEPREFIX"
setsid wineserver -p </dev/null >/dev/null 2>&1 || true  # fails when one runs already: that one serves
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

(cd "$build" && ctest --output-on-failure -j "$jobs")
tools/compare_windows.sh "$linux" "$build/vorn.exe"
python3 tools/windows_console_check.py "$build/vorn.exe" examples
