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
# Wine hands file names to Windows in the locale's character set, and the tests name files beyond ASCII: they
# need UTF-8, whatever locale the machine has (none at all on a fresh root).
export LC_ALL=C.UTF-8
export WINEPREFIX="$build/wineprefix"  # wine's own C: drive and registry, made on first use
mkdir -p "$WINEPREFIX"
# A new prefix is made first, and wine is let finish with it (its first start writes the registry and starts
# services in the background): a test started meanwhile can fail to start at all.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine wineboot --init </dev/null >/dev/null 2>&1 || true
  wineserver -w
fi
setsid wineserver -p </dev/null >/dev/null 2>&1 || true  # fails when one runs already: that one serves
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

# A test that wine failed to start is run once more; a test that fails fails both times.
(cd "$build" && ctest --output-on-failure -j "$jobs" --repeat until-pass:2)
tools/compare_windows.sh "$linux" "$build/vorn.exe"
python3 tools/windows_console_check.py "$build/vorn.exe" examples
