#!/usr/bin/env bash
# Installs what the main job needs and is missing, builds the module, zarni-host and the design
# library, and designs the plug-in's default filter (75 taps, stop band 0-5000 Hz, pass band
# 9000-22050 Hz at 44100 Hz): prints the coefficients and writes IROut.txt, response.png (the
# readable response) and plugin-plot.png (the plug-in's own plot window) into the current
# directory. The build's progress stays quiet; its warnings and errors show.
set -euo pipefail
here=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh" main
# A first configuration leaves out the tests and benchmarks, whose packages the test command
# installs; a tree configured before keeps its choice.
first=()
if [ ! -f "$root/build/CMakeCache.txt" ]; then
    first=(-DZARNI_BUILD_TESTS=OFF -DZARNI_BUILD_BENCH=OFF)
fi
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release "${first[@]}" >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target zarni zarni-host zarni_library >/dev/null
cd "$here"
"$root/build/zarni-host" --write-file --plot plugin-plot.png --response response.png --print "$@"
