#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail

native=(cmake g++ make pkg-config googletest libbenchmark-dev libmpfr-dev libcairo2-dev
        libfontconfig1-dev fonts-liberation libfftw3-dev clang libclang-rt-14-dev)
windows=(g++-mingw-w64-i686 wine wine32:i386 fonts-wine)
# The dialog's screenshot: a virtual X display and a screen grabber.
screenshot=(xvfb imagemagick)
# The Python module, its tests and the peer they compare with, for Debian's /usr/bin/python3.
python=(python3-dev python3-pybind11 pybind11-dev python3-numpy python3-scipy python3-pytest
        python3-setuptools python3-pip)

missing=()
for p in "${native[@]}" "${windows[@]}" "${screenshot[@]}" "${python[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -o DPkg::Lock::Timeout=1200 -qq
$sudo apt-get install -y -qq -o DPkg::Lock::Timeout=1200 "${missing[@]}" >/dev/null
