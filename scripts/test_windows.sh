#!/usr/bin/env bash
# Builds the libraries, the example host and the tests for 64-bit Windows
# with mingw-w64 in build-win/ (cmake/mingw-w64-x86_64.cmake) and runs the
# tests and the example host under Wine, at the ANSI code page 936.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

sqlite="$(bash scripts/windows_deps.sh)"
jobs="$(nproc)"
root="$PWD"
build="$root/build-win"

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DVTR_SQLITE_AMALGAMATION_DIR="$sqlite"
cmake --build "$build" -j"$jobs"

# Wine takes the ANSI code page from the Unix locale. Its server is started
# here, writing to a file: a server started by the first program would keep
# that program's output pipe open. It is stopped at the end.
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export LC_ALL=zh_CN.UTF-8
# No Mono or Gecko: the prefix is made without asking for them.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
mkdir -p "$build/logs" "$WINEPREFIX"
stop_wineserver() {
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
}
# A server of this prefix left by a run that was killed goes first.
stop_wineserver
trap stop_wineserver EXIT
"$wineserver" -p >"$build/logs/wineserver.log" 2>&1
"$wine" wineboot --init >"$build/logs/wineboot.log" 2>&1

ctest --test-dir "$build" --output-on-failure -j"$jobs"

# The example host, in a folder of its own.
run="$build/example-run"
rm -rf "$run"
mkdir -p "$run"
if (cd "$run" && TZ=CST-8 "$wine" "$build/bin/example_host.exe" >"$run/stdout.txt" 2>"$run/stderr.txt"); then
  echo "example host under Wine: $(wc -l <"$run/stdout.txt") lines, done"
else
  echo "example host under Wine failed; its output:" >&2
  tail -n 20 "$run/stdout.txt" "$run/stderr.txt" >&2
  exit 1
fi
