#!/usr/bin/env bash
# Installs the Debian packages a set of jobs needs, only those that are missing:
#   install-deps.sh main   what the main job needs (scripts/run-default.sh): the module and
#                          zarni-host, their plot and response image
#   install-deps.sh [all]  every set: the main job's, the tests', the Windows build's, the
#                          Python module's and the designer page's
set -euo pipefail

# The main job: the native build of the module and zarni-host, cairo and fonts for the plot and the
# readable response image.
main=(cmake g++ make pkg-config libcairo2-dev libfontconfig1-dev fonts-liberation)
# The native tests and benchmarks, and the sanitizer and fuzz builds.
native=(googletest libbenchmark-dev libmpfr-dev libfftw3-dev clang libclang-rt-14-dev)
windows=(g++-mingw-w64-i686 wine wine32:i386 fonts-wine)
# The dialog's screenshot: a virtual X display and a screen grabber.
screenshot=(xvfb imagemagick)
# The Python module, its tests and the peer they compare with, for Debian's /usr/bin/python3.
python=(python3-dev python3-pybind11 pybind11-dev python3-numpy python3-scipy python3-pytest
        python3-setuptools python3-pip)
# The designer page: the engine in WebAssembly, node and npm for its tests' driver (pinned in
# web/package-lock.json), and the Chromium the tests drive. Node.js installed from elsewhere
# brings its own npm and stands in for both.
web=(emscripten chromium)
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    web+=(nodejs npm)
fi
# The sets "all" installs, by the names of their arrays.
all=(main native windows screenshot python web)

choice=${1:-all}
case $choice in
    main) sets=(main) what="the main job needs" ;;
    all) sets=("${all[@]}") what="the builds and the tests need" ;;
    *) echo "usage: $0 [main|all]" >&2; exit 2 ;;
esac

missing=()
for set in "${sets[@]}"; do
    declare -n packages=$set
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    unset -n packages
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing the Debian packages $what: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -o DPkg::Lock::Timeout=1200 -qq
$sudo apt-get install -y -qq -o DPkg::Lock::Timeout=1200 "${missing[@]}" >/dev/null
