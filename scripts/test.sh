#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build in build/ and one with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/. Then installs build/ into a temporary prefix and builds the
# example host against it (scripts/install_check.sh). Then cross-builds for
# Windows and runs the tests there under Wine (scripts/test_windows.sh).
# Then builds the fuzz targets (tests/fuzz) with clang in build-fuzz/ and
# runs each for a bounded time on its seed corpus.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh --tests

jobs="$(nproc)"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

cmake -S . -B build
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DVTR_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

# What a host gets from `cmake --install`: the example host built out of tree
# against the installed package, and every installed header on its own.
bash scripts/install_check.sh build

# The Windows build: libraries, example host and tests cross-built with
# mingw-w64 in build-win/, the tests and the example host run under Wine.
bash scripts/test_windows.sh

# Fuzz targets: libFuzzer over the library built with clang and the
# sanitizers, all at once, each for VTR_FUZZ_SECONDS (20) seconds. A crash, a
# broken property, a leak or a hang fails the script; libFuzzer keeps the
# input in build-fuzz/artifacts/ (run the target on that file to see it
# again). Inputs found on the way go to build-fuzz/corpus/<name>/, never into
# the seed corpus.
fuzz_seconds="${VTR_FUZZ_SECONDS:-20}"
CXX=clang++ cmake -S . -B build-fuzz -DVTR_FUZZ=ON
cmake --build build-fuzz -j"$jobs"
root="$PWD"
fuzz="$root/build-fuzz"
rm -rf "$fuzz/artifacts" "$fuzz/logs"
mkdir -p "$fuzz/artifacts" "$fuzz/logs"
names=()
pids=()
for src in tests/fuzz/*_fuzz.cpp; do
  name="$(basename "$src" _fuzz.cpp)"
  mkdir -p "$fuzz/corpus/$name" "$fuzz/run/$name"
  # Paths are absolute: a target may change its current directory.
  options=(-max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096
           -artifact_prefix="$fuzz/artifacts/$name-")
  if [ -f "tests/fuzz/dict/$name.dict" ]; then
    options+=(-dict="$root/tests/fuzz/dict/$name.dict")
  fi
  (cd "$fuzz/run/$name" && exec "$fuzz/tests/fuzz/${name}_fuzz" "${options[@]}" \
    "$fuzz/corpus/$name" "$root/tests/fuzz/corpus/$name") >"$fuzz/logs/$name.log" 2>&1 &
  names+=("$name")
  pids+=("$!")
done
fuzz_passed=0
fuzz_failed=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  log="$fuzz/logs/$name.log"
  if wait "${pids[$i]}"; then
    fuzz_passed=$((fuzz_passed + 1))
    echo "fuzz $name: $(grep -a '^Done ' "$log" || echo done)"
  else
    fuzz_failed=$((fuzz_failed + 1))
    echo "fuzz $name: FAILED (log: $log)"
    grep -a -v '^#[0-9]' "$log" | tail -n 40
    for input in "$fuzz/artifacts/$name"-*; do
      if [ -e "$input" ]; then
        echo "fuzz $name: input kept in $input"
      fi
    done
  fi
done
echo "fuzz: $fuzz_passed passed, $fuzz_failed failed"
if [ "$fuzz_failed" -ne 0 ]; then
  echo "fuzzing found failures; inputs in $fuzz/artifacts/" >&2
  exit 1
fi
