#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in a Release build in
# build-bench/ and runs them there. Arguments go to the benchmark (an
# optional number of runs per measurement).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVTR_BUILD_TESTS=OFF
cmake --build build-bench -j"$(nproc)" --target model_delete_bench

# Run inside build-bench/ so the library's default log file stays out of the
# sources; the fixtures live in a temporary folder that the run removes.
cd build-bench
./bench/model_delete_bench "$@"
