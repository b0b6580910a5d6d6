#!/usr/bin/env bash
# Installs what is missing, builds in build/ and runs the example host there.
# Arguments go to the example host (an optional working folder).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)" --target example_host

# Run inside build/ so the working folder and the run log stay out of the sources.
cd build
./examples/example_host "$@"
