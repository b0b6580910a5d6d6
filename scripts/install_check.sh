#!/usr/bin/env bash
# Installs a configured and built tree (default build/) into a temporary
# prefix and checks what a host gets there:
#  - the example host (examples/) configured as its own CMake project against
#    the installed package, with nothing but the prefix, builds and runs;
#  - every installed header compiles alone, one translation unit each, with
#    only the installed include folder;
#  - no installed header includes a quoted header that is not installed.
# Usage: scripts/install_check.sh [build-dir]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build="${1:-build}"
jobs="$(nproc)"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/vtr-install-check.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log"

# GNUInstallDirs may pick lib/ or lib/<multiarch>/: find the package there.
config="$(find "$prefix" -name VtrMetaDataConfig.cmake -print -quit)"
if [ -z "$config" ]; then
  echo "install check: no VtrMetaDataConfig.cmake under $prefix" >&2
  exit 1
fi
includes="$prefix/include/VtrMetaData"
if [ ! -d "$includes" ]; then
  echo "install check: no include/VtrMetaData under $prefix" >&2
  exit 1
fi

# The example host, out of tree, against the installed package.
cmake -S examples -B "$tmp/host" -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/host-configure.log" \
  || { cat "$tmp/host-configure.log"; exit 1; }
cmake --build "$tmp/host" -j"$jobs"
mkdir -p "$tmp/run"
(cd "$tmp/run" && "$tmp/host/example_host" "$tmp/run/work") >"$tmp/host-run.log" 2>&1 \
  || { echo "install check: the example host failed:" >&2; tail -n 40 "$tmp/host-run.log"; exit 1; }
echo "install check: example host built against $prefix and ran"

# Each installed header on its own, and its quoted includes all installed.
failed=0
count=0
cxx="${CXX:-c++}"
for header in "$includes"/*.h; do
  name="$(basename "$header")"
  count=$((count + 1))
  printf '#include "%s"\n' "$name" >"$tmp/tu.cpp"
  if ! "$cxx" -std=c++17 -finput-charset=UTF-8 -fexec-charset=GBK -Wall -Wextra -Werror \
      -fsyntax-only -I"$includes" "$tmp/tu.cpp" 2>"$tmp/header.log"; then
    echo "install check: $name does not compile on its own:" >&2
    head -n 20 "$tmp/header.log" >&2
    failed=1
  fi
  while IFS= read -r included; do
    if [ ! -f "$includes/$included" ]; then
      echo "install check: $name includes \"$included\", which is not installed" >&2
      failed=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$header")
done
if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "install check: $count installed headers compile alone and include only installed headers"
