#!/usr/bin/env bash
# zarni-host end to end, as a user runs it: exit codes, every option, a state carried from one run
# to the next, and a design stopped by Ctrl-C.
set -uo pipefail
host=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

expect() {  # expect NAME WANTED-EXIT ARGS...
    local name=$1 wanted=$2; shift 2
    "$host" "$@" >"$name.out" 2>"$name.err"
    local got=$?
    if [ "$got" -ne "$wanted" ]; then
        echo "FAIL $name: exit $got, wanted $wanted"; cat "$name.err"; failures=$((failures + 1))
    fi
}
contains() {  # contains NAME FILE TEXT
    if ! grep -qF -- "$3" "$2"; then
        echo "FAIL $1: $2 lacks '$3'"; failures=$((failures + 1))
    fi
}

expect default 0 --write-file --plot response.png --print
[ "$(wc -l <default.out)" -eq 75 ] || { echo "FAIL default: not 75 taps"; failures=$((failures + 1)); }
contains default default.err "status: OK.."
cmp -s default.out IROut.txt || { echo "FAIL default: printed taps differ from IROut.txt"; failures=$((failures + 1)); }
[ "$(head -c 8 response.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    { echo "FAIL default: response.png is no PNG"; failures=$((failures + 1)); }

expect bad_option 2 --type lowpass
contains bad_option bad_option.err "--type takes multiband, differentiator or hilbert"
expect unknown_option 2 --frobnicate
expect rejected 4 --edges 0,9000,5000,22050
contains rejected rejected.err "INVALID ENTRY !! "
expect may_be_bad 3 --type hilbert --bands 3 --order 255 --edges 0,882,2205,19845,21168,22050 \
    --desired 0,1,0

expect every_option 0 --rate 48000 --buffer 256 --order 41 --type multiband --bands 3 \
    --density 20 --edges 0,4000,6000,12000,14000,24000 --desired 0,1,0 --weights 2,1,2 \
    --write-file taps.txt --plot plot.png --save-state state.bin --length-mode varlen \
    --length 64 --print --hex
[ "$(wc -l <every_option.out)" -eq 41 ] || { echo "FAIL every_option: not 41 taps"; failures=$((failures + 1)); }
[ "$(wc -l <taps.txt)" -eq 41 ] || { echo "FAIL every_option: taps.txt"; failures=$((failures + 1)); }
contains every_option every_option.out "0x"
[ "$(stat -c %s state.bin)" -eq $((1469 + 8 * 41)) ] ||
    { echo "FAIL every_option: state size"; failures=$((failures + 1)); }

# The state of one run, loaded by the next without a design, gives the same taps and texts.
expect reload 0 --rate 48000 --load-state state.bin --no-update --print --hex --save-state again.bin
cmp -s every_option.out reload.out || { echo "FAIL reload: taps differ"; failures=$((failures + 1)); }
cmp -s state.bin again.bin || { echo "FAIL reload: state differs"; failures=$((failures + 1)); }

# A long design, interrupted as soon as its first iteration shows: it ends at its next iteration,
# as the dialog's stop does, with the taps of that iteration.
coproc design { exec "$host" --rate 48000 --order 2047 --edges 0,9600,9670.3,24000 --desired 1,0 \
    2>&1 >/dev/null; }
pid=$design_PID
while IFS= read -r line <&"${design[0]}"; do
    echo "$line" >>stop.err
    [ "$line" = "progress: 0" ] && kill -INT "$pid"
done
wait "$pid"
stopped=$?
contains stop stop.err "stopped by Ctrl-C"
contains stop stop.err "status: OK.."
[ "$stopped" -eq 0 ] || { echo "FAIL stop: exit $stopped"; cat stop.err; failures=$((failures + 1)); }
[ "$(grep -c '^progress: [0-9]*$' stop.err)" -le 2 ] ||
    { echo "FAIL stop: ran on after the stop"; failures=$((failures + 1)); }

echo "$((11 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
