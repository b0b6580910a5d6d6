#!/usr/bin/env bash
# Installs the packages that building and testing need, when missing
# (Debian, as root). Runs apt-get update only when something is missing.
set -euo pipefail

#
#   deps.sh            what building the library, the example host and the
#                      benchmarks needs
#   deps.sh --tests    also what the test command needs: clang and its runtime
#                      libraries (libFuzzer, the sanitizers) for the fuzz
#                      targets, and a locale with a decimal comma
#                      (de_DE.UTF-8), in which the number conversions must
#                      still write and read a point
#   deps.sh --windows  what the Windows cross build needs: mingw-w64, Wine,
#                      the tools that unpack and generate SQLite's sources,
#                      GoogleTest's sources, and the locale from which Wine
#                      takes the ANSI code page 936 (zh_CN.UTF-8)
packages=(cmake g++ make pkg-config libsqlite3-dev libeasyloggingpp-dev libgtest-dev libgmock-dev)
locale_needed=""
case "${1:-}" in
  --tests)
    packages+=(clang libclang-rt-dev locales)
    locale_needed=de_DE
    ;;
  --windows)
    packages=(cmake make g++-mingw-w64-x86-64-posix wine64 dpkg-dev gcc libc6-dev tcl locales
              libeasyloggingpp-dev googletest)
    locale_needed=zh_CN
    ;;
esac

# Generates <locale_needed>.UTF-8 unless it is there (needs the locales package).
ensure_locale() {
  local name="$locale_needed"
  if [ -z "$name" ] || locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8\$"; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "deps.sh: locale $name.UTF-8 missing; run as root to generate it" >&2
    return 1
  fi
  echo "deps.sh: generating locale $name.UTF-8"
  if ! grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
    echo "$name.UTF-8 UTF-8" >> /etc/locale.gen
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
  ensure_locale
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
ensure_locale
