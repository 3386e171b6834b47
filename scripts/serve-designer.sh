#!/usr/bin/env bash
# Builds the designer page (the engine in WebAssembly and the page's files) in build-web/ and
# serves it on http://127.0.0.1:PORT/ (8000 by default) until Ctrl-C:
#   scripts/serve-designer.sh [PORT]
# The files in build-web/site/ work from any static server.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j "$(nproc)" --target zarni_site >/dev/null
echo "serving the designer on http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
