#!/usr/bin/env bash
# Runs a Windows program under Wine, unattended and without a display, in a Wine prefix of its own
# inside the build tree that holds the program (ZARNI_WINEPREFIX overrides it). The prefix is
# created once; parallel runs wait for that on a lock. A crash ends the run with a failure code.
# ZARNI_WINE_GRAPHICS=x11 shows the windows on $DISPLAY instead, from a prefix of its own.
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail

program=$(realpath "$1")
shift

build=$(dirname "$program")
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do
    build=$(dirname "$build")
done
[ "$build" = / ] && build=$(dirname "$program")

graphics=${ZARNI_WINE_GRAPHICS:-null}
if [ "$graphics" = null ]; then
    export WINEPREFIX=${ZARNI_WINEPREFIX:-$build/wine-prefix}
else
    export WINEPREFIX=${ZARNI_WINEPREFIX:-$build/wine-prefix-$graphics}
fi
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

setup_prefix() {
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    # No X display: the null graphics driver (or the one asked for); the fonts Debian ships, with
    # Arial mapped onto a metric-compatible face; a crash prints a backtrace and exits instead of
    # waiting for a user.
    local reg="$WINEPREFIX/zarni-settings.reg"
    cat >"$reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]
"Graphics"="$graphics"

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"Arial"="Liberation Sans"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
    wine reg import "$reg" </dev/null >/dev/null 2>&1
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    if [ -d /usr/share/wine/fonts ]; then
        ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    wineserver -w
    touch "$WINEPREFIX/.zarni-ready"
}

mkdir -p "$(dirname "$WINEPREFIX")"
{
    flock 9
    [ -f "$WINEPREFIX/.zarni-ready" ] || setup_prefix
} 9>"$WINEPREFIX.lock"

# A server of our own with its output detached, so that it never holds the caller's pipes open;
# it lingers a few seconds for the next run. If one is running already, this one exits at once.
wineserver -p5 </dev/null >/dev/null 2>&1 || true

# Wine's helper processes inherit the program's output; through a pipe they would keep the caller
# waiting until they end. So the output goes to files and is passed on when the program ends.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
rc=0
wine "$program" "$@" </dev/null >"$out" 2>"$err" || rc=$?
cat "$out"
grep -v 'Read access denied for device' "$err" >&2 || true
exit "$rc"
