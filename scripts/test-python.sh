#!/usr/bin/env bash
# Builds the Python module zarni from the checkout into a temporary directory with Debian's
# /usr/bin/python3 and runs its tests (tests/python) there, scipy's own remez tests among them.
# The checkout itself is installed nowhere.
#   scripts/test-python.sh [pytest arguments...]
# ZARNI_HOST names the zarni-host whose taps the same-bits test compares (default build/zarni-host).
set -euo pipefail
cd "$(dirname "$0")/.."
python=/usr/bin/python3

scripts/install-deps.sh
target=$(mktemp -d)
trap 'rm -rf "$target"' EXIT
"$python" -m pip install --quiet --no-build-isolation --no-deps --target "$target" . \
    2> >(grep -v "Running pip as the 'root' user" >&2)
cd tests/python
PYTHONPATH="$target" PYTHONDONTWRITEBYTECODE=1 exec "$python" -m pytest -p no:cacheprovider "${@:-.}"
