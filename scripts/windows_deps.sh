#!/usr/bin/env bash
# Prepares the Windows cross build (Debian, as root where something is
# missing): the packages (mingw-w64, Wine, the tools that unpack and
# generate SQLite's sources), the locale from which Wine takes the ANSI code
# page 936 (zh_CN.UTF-8), and the SQLite amalgamation made from Debian's
# source package, with Debian's patches, in build-win-deps/sqlite/.
#
#   windows_deps.sh    prints the folder that holds sqlite3.c and sqlite3.h
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

deps="$PWD/build-win-deps"

# Packages and locale; what that prints goes to standard error, as standard
# output carries the folder.
bash scripts/deps.sh --windows >&2

as_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "windows_deps.sh: $1; run as root" >&2
    exit 1
  fi
}

# Source entries for the Debian suites the machine installs from, so that
# apt-get source finds the sqlite3 of the same suites.
add_source_entries() {
  local list=/etc/apt/sources.list.d/vtr-deb-src.list
  local stanzas=/etc/apt/sources.list.d/vtr-deb-src.sources
  : > "$list.new"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && [ "$f" != "$list" ] || continue
    grep -E '^deb[[:space:]].*debian' "$f" | sed 's/^deb /deb-src /' >> "$list.new" || true
  done
  : > "$stanzas.new"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$stanzas" ] || continue
    # deb822 stanzas are separated by blank lines: keep those of Debian's
    # archives that give binary packages, as source entries.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >> "$stanzas.new"
  done
  for f in "$list" "$stanzas"; do
    if [ -s "$f.new" ]; then mv "$f.new" "$f"; else rm -f "$f.new"; fi
  done
  apt-get update >&2
}

sqlite="$deps/sqlite"
if [ ! -f "$sqlite/sqlite3.c" ] || [ ! -f "$sqlite/sqlite3.h" ]; then
  rm -rf "$deps/src" "$deps/amalgamation"
  mkdir -p "$deps/src" "$deps/amalgamation"
  if ! (cd "$deps/src" && apt-get source --download-only sqlite3 >&2 2>"$deps/src/apt.log"); then
    as_root "no source entries for sqlite3"
    add_source_entries
    (cd "$deps/src" && apt-get source --download-only sqlite3 >&2)
  fi
  dsc="$(ls "$deps"/src/sqlite3_*.dsc | head -n 1)"
  (cd "$deps/src" && dpkg-source -x "$dsc" tree >&2)
  # The amalgamation is generated from the canonical sources with tclsh.
  (cd "$deps/amalgamation" && "$deps/src/tree/configure" --disable-tcl >"$deps/amalgamation/configure.log" 2>&1 \
     && make sqlite3.c >"$deps/amalgamation/make.log" 2>&1) || {
    echo "windows_deps.sh: generating the SQLite amalgamation failed; see $deps/amalgamation/" >&2
    exit 1
  }
  mkdir -p "$sqlite.new"
  cp "$deps/amalgamation/sqlite3.c" "$deps/amalgamation/sqlite3.h" "$sqlite.new/"
  rm -rf "$sqlite"
  mv "$sqlite.new" "$sqlite"
fi
echo "$sqlite"
