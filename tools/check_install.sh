#!/usr/bin/env bash
# Installs VORN into a temporary DESTDIR and uninstalls it again, checking exactly which files come and go;
# lints the manual page; tries the bash completion; builds the Debian package and checks its fields and
# lintian's errors. Under CI,
# as root, it also installs the package with dpkg, runs it and removes it.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "check_install: $*" >&2; exit 1; }
# Each tool the checks need, with the package that brings it (the README's set-up line has them all).
for need in groff:groff-base man:man-db mandoc:mandoc dpkg-shlibdeps:dpkg-dev file:file lintian:lintian; do
  command -v "${need%%:*}" >/dev/null || fail "${need%%:*} is missing: apt-get install ${need#*:}"
done
version=$(sed -n 's/^project(vorn VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# Install and uninstall.
make --no-print-directory install DESTDIR="$stage/root" PREFIX=/usr/local >/dev/null
expected="usr/local/bin/vorn
usr/local/share/bash-completion/completions/vorn
usr/local/share/doc/vorn/changelog.gz
usr/local/share/doc/vorn/copyright
usr/local/share/man/man1/vorn.1.gz
usr/local/share/zsh/site-functions/_vorn"
installed=$(cd "$stage/root" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ from the expected list:
$(diff <(echo "$expected") <(echo "$installed") || true)"
readelf -S "$stage/root/usr/local/bin/vorn" | grep -q '\.symtab' && fail "the installed program is not stripped"
[ "$("$stage/root/usr/local/bin/vorn" --version | head -1)" = "vorn $version" ] || fail "--version is not vorn $version"
make --no-print-directory uninstall DESTDIR="$stage/root" >/dev/null
left=$(cd "$stage/root" && find . -mindepth 1)
[ -z "$left" ] || fail "uninstall left files or directories behind: $left"
# A directory that was there before stays, empty or not.
mkdir -p "$stage/kept/usr/local/bin"
make --no-print-directory install DESTDIR="$stage/kept" PREFIX=/usr/local >/dev/null
make --no-print-directory uninstall DESTDIR="$stage/kept" >/dev/null
[ "$(cd "$stage/kept" && find . -mindepth 1 | sort | tr '\n' ' ')" = "./usr ./usr/local ./usr/local/bin " ] ||
  fail "uninstall removed a directory it did not make: $(cd "$stage/kept" && find . -mindepth 1)"

# The manual page: clean for groff and for mandoc, and readable by man.
gzip -dc build/release/vorn.1.gz > "$stage/vorn.1"
warnings=$(groff -ww -z -man "$stage/vorn.1" 2>&1) || fail "groff failed on the manual page"
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
mandoc -T lint -W warning "$stage/vorn.1" || fail "mandoc finds problems in the manual page"
grep -q "^\.TH VORN 1 .*\"vorn $version\"" "$stage/vorn.1" || fail "the manual page does not name version $version"
MANWIDTH=80 man -l "$stage/vorn.1" 2>/dev/null | grep -q "^NAME" || fail "man cannot show the manual page"

# The bash completion: options where options stand, tables and indexes in any case, and directories.
mkdir -p "$stage/files/sub"
touch "$stage/files/PEOPLE.DBF" "$stage/files/names.Ntx" "$stage/files/keys.IDX" "$stage/files/notes.txt"
script=$PWD/completions/vorn.bash
completion=$(cd "$stage/files" && bash -c '
  source "$0"
  COMP_WORDS=(vorn /sd); COMP_CWORD=1; _vorn; echo "${COMPREPLY[*]}"
  COMP_WORDS=(vorn -sd); COMP_CWORD=1; _vorn; echo "${COMPREPLY[*]}"
  COMP_WORDS=(vorn /d ""); COMP_CWORD=2; _vorn; printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "; echo
  COMP_WORDS=(vorn /d peo); COMP_CWORD=2; _vorn; echo "${COMPREPLY[*]}"
  for words in "vorn -- /s" "vorn people /s"; do
    read -r -a COMP_WORDS <<< "$words"; COMP_CWORD=2; _vorn
    [[ " ${COMPREPLY[*]} " == *" /sdf "* ]] && echo options || echo paths
  done' "$script")
[ "$completion" = "/sdf
-sdf
PEOPLE.DBF keys.IDX names.Ntx sub 
PEOPLE.DBF
paths
paths" ] || fail "the bash completion gives: $completion"

# The package.
rm -f build/release/vorn_*.deb
make --no-print-directory package >/dev/null 2>&1 || fail "cpack could not build the package"
deb=$(ls build/release/vorn_"$version"_*.deb)
[ "$(dpkg-deb -f "$deb" Section)" = utils ] || fail "the package's section is not utils"
[[ $(dpkg-deb -f "$deb" Depends) == *libc6* ]] || fail "the package does not depend on libc6"
contents=$(dpkg-deb -c "$deb")
grep -q './usr/bin/vorn$' <<< "$contents" || fail "the package holds no /usr/bin/vorn"
grep -q './usr/share/man/man1/vorn.1.gz$' <<< "$contents" || fail "the package holds no manual page"
grep -q './usr/share/zsh/vendor-completions/_vorn$' <<< "$contents" || fail "the package's zsh completion is not where zsh looks"
report=$(lintian "$deb" 2>/dev/null || true)
! grep -q '^E:' <<< "$report" || fail "lintian finds errors in the package:
$report"
if [ "${CI:-}" = true ] && [ "$(id -u)" = 0 ]; then
  dpkg -i "$deb" >/dev/null
  [ "$(/usr/bin/vorn --version | head -1)" = "vorn $version" ] || fail "the installed package does not run"
  dpkg -r vorn >/dev/null
  [ ! -e /usr/bin/vorn ] || fail "dpkg -r left /usr/bin/vorn"
fi
echo "check_install: install, uninstall, manual page, completion and package are right"
