#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer's coverage, ASan and UBSan in build-fuzz/
# (ZARNI_FUZZ_BUILD_DIR), replays every target's kept regression inputs and seed corpus once,
# then fuzzes each target for a bounded time (ZARNI_FUZZ_SECONDS each, default 60):
#   state   arbitrary bytes as a saved state, then Process
#   engine  settings straight into each method, stopped on request: "OK.." only on level taps
#           (the robust ones on the bands as given, forced zeros included), "Stopped.." on a stop
#   module  scripts of slot calls on the module from fuzzed and changed saved states
# Each run starts from the seeds and the kept inputs, so that its time stays bounded; with
# ZARNI_FUZZ_KEEP_CORPUS=1 the corpus a run grows in build-fuzz/corpus/TARGET/ is kept for the next.
# A finding is written to build-fuzz/findings/TARGET/ and makes the script end non-zero once every
# target has run: copy it into tests/fuzz/regressions/TARGET/ to keep it.
set -uo pipefail
cd "$(dirname "$0")/.." || exit
seconds=${ZARNI_FUZZ_SECONDS:-60}
dir=${ZARNI_FUZZ_BUILD_DIR:-build-fuzz}
targets=(state engine module)

set -e
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARNI_SANITIZE=ON -DZARNI_FUZZ=ON -DZARNI_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]/%/_fuzz}"
set +e

# fontconfig keeps one allocation for the life of the process once fonts have been matched.
export LSAN_OPTIONS="suppressions=$PWD/tests/display/lsan.supp"

failed=()
shopt -s nullglob
for target in "${targets[@]}"; do
    kept=(tests/fuzz/regressions/"$target"/* tests/fuzz/corpus/"$target"/*)
    echo "== $target: replaying ${#kept[@]} kept inputs"
    # Without inputs the program would fuzz instead of replaying.
    [ ${#kept[@]} -gt 0 ] || continue
    if ! "$dir/tests/fuzz/${target}_fuzz" "${kept[@]}"; then
        failed+=("$target (kept inputs)")
    fi
done

for target in "${targets[@]}"; do
    echo "== $target: fuzzing for $seconds s"
    if [ "${ZARNI_FUZZ_KEEP_CORPUS:-0}" != 1 ]; then
        rm -rf "${dir:?}/corpus/$target"
    fi
    mkdir -p "$dir/corpus/$target" "$dir/findings/$target"
    if ! "$dir/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/findings/$target/" \
        "$dir/corpus/$target" tests/fuzz/corpus/"$target" tests/fuzz/regressions/"$target"; then
        failed+=("$target (findings in $dir/findings/$target/)")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    printf 'fuzz: failed: %s\n' "${failed[@]}"
    exit 1
fi
echo "fuzz: no findings in ${targets[*]}"
