#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
#   build/        native optimised build
#   build-asan/   native build under AddressSanitizer + UBSan
#   build-win32/  the i686 Windows module and tests, run under Wine
#   build-fuzz/   everything with clang under libFuzzer, ASan and UBSan; the fuzz target for a minute
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh

configure_and_test() {
    local dir=$1; shift
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

configure_and_test build -DCMAKE_BUILD_TYPE=Release
configure_and_test build-asan -DCMAKE_BUILD_TYPE=Debug -DZARNI_SANITIZE=ON -DZARNI_BUILD_BENCH=OFF

# The i686 Windows module and every test, cross-built and run under Wine; the cross tests that
# compare with the native build read the build/ tree above.
configure_and_test build-win32 -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake \
    -DZARNI_NATIVE_BUILD_DIR="$PWD/build"

# The saved state and Process fuzzed for a bounded time; a finding fails the run.
scripts/fuzz.sh
