#!/usr/bin/env bash
# Installs the packages that building and testing need, when missing
# (Debian, as root). Runs apt-get update only when something is missing.
set -euo pipefail

#
#   deps.sh          what building the library, the example host and the
#                    benchmarks needs
#   deps.sh --tests  also what the test command needs: clang and its runtime
#                    libraries (libFuzzer, the sanitizers) for the fuzz targets,
#                    and a locale with a decimal comma (de_DE.UTF-8), in which
#                    the number conversions must still write and read a point
packages=(cmake g++ make pkg-config libsqlite3-dev libeasyloggingpp-dev libgtest-dev libgmock-dev)
tests=false
if [ "${1:-}" = "--tests" ]; then
  tests=true
  packages+=(clang libclang-rt-dev locales)
fi

# Generates de_DE.UTF-8 unless it is there (needs the locales package).
ensure_test_locale() {
  if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "deps.sh: locale de_DE.UTF-8 missing; run as root to generate it" >&2
    return 1
  fi
  echo "deps.sh: generating locale de_DE.UTF-8"
  if ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  fi
  locale-gen >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  if $tests; then
    ensure_test_locale
  fi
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
if $tests; then
  ensure_test_locale
fi
