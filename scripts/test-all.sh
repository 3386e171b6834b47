#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
#   build/        native optimised build
#   build-asan/   native build under AddressSanitizer + UBSan
#   build-win32/  the i686 Windows module and tests, run under Wine
#   build-tsan/   the tests of many instances and of designs beside Process, under ThreadSanitizer
#   build-fuzz/   the fuzz targets: kept inputs replayed, then ZARNI_FUZZ_SECONDS (60) each
#   build-web/    the engine in WebAssembly and the designer page, tested under node and in
#                 Chromium against the native build
# and the Python module's tests where scripts/test-python.sh exists. Each step writes its output
# to test-logs/STEP.log and prints one line (name, outcome, seconds, log); a failed step also shows
# the end of its log. The last line is "N passed, N failed"; the exit status is 1 when a step
# failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit
jobs=$(nproc)
logs=test-logs
tail_lines=40
# The programs that create many instances or run designs and Process on several threads.
tsan_tests=(e2e_test design_test library_test)

mkdir -p "$logs"
rm -f "$logs"/*.log
passed=0
failed=0
began=$SECONDS

# step NAME COMMAND...: runs the command with its output in the step's log.
step() {
    local name=$1
    shift
    local log=$logs/$name.log
    local start=$SECONDS
    if "$@" >"$log" 2>&1; then
        passed=$((passed + 1))
        printf '%-12s passed %5d s  %s\n' "$name" $((SECONDS - start)) "$log"
        return 0
    fi
    failed=$((failed + 1))
    printf '%-12s FAILED %5d s  %s\n' "$name" $((SECONDS - start)) "$log"
    tail -n "$tail_lines" "$log" | sed 's/^/    | /'
    return 1
}

skipped() {
    printf '%-12s skipped        (%s)\n' "$1" "$2"
}

summary() {
    echo "total $((SECONDS - began)) s"
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

configure_and_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@" && cmake --build "$dir" -j "$jobs"
}

tsan_build() {
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARNI_TSAN=ON \
        -DZARNI_BUILD_BENCH=OFF &&
        cmake --build build-tsan -j "$jobs" --target "${tsan_tests[@]}"
}

tsan_test() {
    local names
    names=$(IFS='|'; echo "${tsan_tests[*]}")
    ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R "^($names)\$"
}

# build_and_test NAME DIR CONFIGURE-ARGS...: a build step, then its tests when it built.
build_and_test() {
    local name=$1 dir=$2
    shift 2
    if step "$name-build" configure_and_build "$dir" "$@"; then
        step "$name-test" ctest --test-dir "$dir" --output-on-failure -j "$jobs"
    else
        skipped "$name-test" "no build"
    fi
}

if ! step deps scripts/install-deps.sh; then
    summary
    exit 1
fi

# The main command may have configured build/ without the tests and benchmarks.
build_and_test native build -DCMAKE_BUILD_TYPE=Release -DZARNI_BUILD_TESTS=ON -DZARNI_BUILD_BENCH=ON
build_and_test asan build-asan -DCMAKE_BUILD_TYPE=Debug -DZARNI_SANITIZE=ON -DZARNI_BUILD_BENCH=OFF
# The cross tests that compare with the native build read the build/ tree above.
build_and_test win32 build-win32 -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake \
    -DZARNI_NATIVE_BUILD_DIR="$PWD/build"

step web scripts/test-web.sh

if step tsan-build tsan_build; then
    step tsan-test tsan_test
else
    skipped tsan-test "no build"
fi

if [ -f scripts/test-python.sh ]; then
    step python bash scripts/test-python.sh
else
    skipped python "no scripts/test-python.sh"
fi

step fuzz scripts/fuzz.sh

summary
