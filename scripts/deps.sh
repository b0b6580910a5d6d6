#!/usr/bin/env bash
# Installs the packages that building and testing need, when missing
# (Debian, as root). Runs apt-get update only when something is missing.
set -euo pipefail

#
#   deps.sh          what building the library, the example host and the
#                    benchmarks needs
#   deps.sh --tests  also what the test command needs: clang and its runtime
#                    libraries (libFuzzer, the sanitizers) for the fuzz targets
packages=(cmake g++ make pkg-config libsqlite3-dev libeasyloggingpp-dev libgtest-dev libgmock-dev)
if [ "${1:-}" = "--tests" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "deps.sh: missing packages: ${missing[*]}; run as root to install them" >&2
  exit 1
fi

echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
