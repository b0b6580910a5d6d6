#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in a Release build in
# build-bench/ and runs them there, one after the other. Arguments go to
# every benchmark (an optional number of runs per measurement). Every
# benchmark runs; the script then fails with the exit code of the first one
# that failed (1: a growth or ratio above its limit, 2: a broken fixture or
# result).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

benches=(model_delete_bench row_data_bench project_exchange_bench model_copy_bench finder_bench)

bash scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVTR_BUILD_TESTS=OFF
cmake --build build-bench -j"$(nproc)" --target "${benches[@]}"

# Run inside build-bench/ so the library's default log file stays out of the
# sources; the fixtures live in temporary folders that the runs remove.
cd build-bench
failed=()
status=0
for bench in "${benches[@]}"; do
    echo
    rc=0
    "./bench/$bench" "$@" || rc=$?
    if [ "$rc" -ne 0 ]; then
        failed+=("$bench (exit $rc)")
        if [ "$status" -eq 0 ]; then
            status=$rc
        fi
    fi
done
if [ "$status" -ne 0 ]; then
    echo "bench.sh: failed: ${failed[*]}" >&2
    exit "$status"
fi
echo "bench.sh: every benchmark passed"
