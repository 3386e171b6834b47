#!/usr/bin/env bash
# The designer page's tests: builds the engine in WebAssembly and the page in build-web/, installs
# the pinned test driver in web/node_modules, then runs web/tests: the engine against the native
# build in build/ (which must be built) under node, and the page in Chromium headless. The page's
# screenshots are kept in build-web/page-test/. Without a Chromium that starts, the page's tests
# are skipped with a line that says why; the engine's still run. Then the engine's tests again on
# a build under AddressSanitizer and UndefinedBehaviorSanitizer in build-web-asan/
# (ZARNI_WEB_SANITIZE=0 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
cmake --build build-web -j "$(nproc)" --target zarni_site design_dump library_table_dump \
    design_table_dump robust_table_dump library_table_dump_browser design_table_dump_browser \
    robust_table_dump_browser
cmake --build build -j "$(nproc)" --target zarni-host design_dump library_table_dump \
    design_table_dump robust_table_dump
# The driver talks to the installed Chromium; it never downloads a browser of its own.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
(cd web && npm ci --no-audit --no-fund)
(cd web && node --test tests/)

if [ "${ZARNI_WEB_SANITIZE:-1}" != 0 ]; then
    sanitize=-fsanitize=address,undefined
    # The sanitizer's link passes run under node too, the compiler checks of the configure among
    # them: they need Debian's node modules from the start.
    NODE_PATH=${NODE_PATH:-/usr/share/nodejs} emcmake cmake -S . -B build-web-asan \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS=$sanitize" \
        "-DCMAKE_EXE_LINKER_FLAGS=$sanitize"
    cmake --build build-web-asan -j "$(nproc)" --target zarni_site design_dump \
        library_table_dump design_table_dump robust_table_dump
    (cd web && ZARNI_WEB_BUILD="$PWD/../build-web-asan" node --test tests/engine_bits.test.mjs)
fi
