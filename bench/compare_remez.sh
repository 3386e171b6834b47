#!/usr/bin/env bash
# Times our exchange beside scipy's remez on the same designs, in the same run, and prints both
# with their ratio, the growth exponents, the single-thread figures and, when the cross build is
# there, the figures of the i686 build under Wine on each error path. Then the same for the robust
# exchange on the low-pass with a transition of 3 / N from 1023 to 32767 taps.
#   bench/compare_remez.sh [NATIVE_BUILD_DIR [WIN32_BUILD_DIR]]
# Installs Debian's python3-scipy when it is missing (the test command never needs it).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build}
win32=${2:-build-win32}
python=/usr/bin/python3

if ! "$python" -c 'import scipy' 2>/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq -o DPkg::Lock::Timeout=1200 >/dev/null
    $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=1200 python3-scipy >/dev/null
fi

cmake --build "$native" --target bench_exchange bench_robust >/dev/null
exec "$python" bench/compare_remez.py "$native/bench/bench_exchange" \
    "$win32/bench/bench_exchange_plain.exe" "$native/bench/bench_robust" \
    "$win32/bench/bench_robust.exe"
