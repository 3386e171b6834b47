#!/usr/bin/env bash
# Installs what is missing, builds the module and zarni-host, and designs the plug-in's default
# filter (75 taps, stop band 0-5000 Hz, pass band 9000-22050 Hz at 44100 Hz): prints the
# coefficients and writes IROut.txt and response.png into the current directory.
set -euo pipefail
here=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target zarni zarni-host >&2
cd "$here"
"$root/build/zarni-host" --write-file --plot response.png --print "$@"
