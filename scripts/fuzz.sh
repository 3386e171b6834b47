#!/usr/bin/env bash
# Builds the whole project with clang, libFuzzer's coverage, ASan and UBSan in build-fuzz/, runs
# the kept regression inputs once each, then fuzzes the saved state and Process for a bounded
# time (ZARNI_FUZZ_SECONDS, default 60) from the seed corpus. A finding is written to
# build-fuzz/findings/ and ends the script non-zero: copy it into tests/fuzz/regressions/ to keep it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZARNI_FUZZ_SECONDS:-60}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARNI_SANITIZE=ON -DZARNI_FUZZ=ON -DZARNI_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target state_fuzz

fuzzer=build-fuzz/tests/fuzz/state_fuzz
# fontconfig keeps one allocation for the life of the process once fonts have been matched.
export LSAN_OPTIONS="suppressions=$PWD/tests/display/lsan.supp"

shopt -s nullglob
regressions=(tests/fuzz/regressions/*)
if [ ${#regressions[@]} -gt 0 ]; then
    "$fuzzer" "${regressions[@]}"
fi

mkdir -p build-fuzz/corpus build-fuzz/findings
"$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/findings/ build-fuzz/corpus tests/fuzz/corpus
