#!/usr/bin/env bash
# Takes a screenshot of a Windows program's window under Wine on a virtual X display.
#   scripts/dialog-screenshot.sh PROGRAM.exe OUT.png
# PROGRAM.exe takes READY_FILE DONE_FILE: it writes the first once its window shows and ends when
# the second exists.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$(dirname "$out")"
work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A free display number, as the server reports it.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=$(cat "$work/display")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }

DISPLAY=":$display" ZARNI_WINE_GRAPHICS=x11 "$here/wine-run.sh" "$program" \
    "$work/ready" "$work/done" &
program_pid=$!
for _ in $(seq 600); do
    [ -f "$work/ready" ] && break
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
    sleep 0.1
done
[ -f "$work/ready" ] || { echo "the window did not show" >&2; exit 1; }
# Let the window manager-less server finish the first paint.
sleep 1
DISPLAY=":$display" import -window root "$out"
touch "$work/done"
wait "$program_pid"
program_pid=
echo "screenshot: $out"
