#!/usr/bin/env bash
# zarni-host end to end, as a user runs it: exit codes, every option, a state carried from one run
# to the next, and a design stopped by Ctrl-C.
set -uo pipefail
host=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=()
fail() {  # fail GROUP[: WHAT]
    echo "FAIL $*"
    failed+=("${1%%:*}")
}

expect() {  # expect NAME WANTED-EXIT ARGS...
    local name=$1 wanted=$2; shift 2
    "$host" "$@" >"$name.out" 2>"$name.err"
    local got=$?
    if [ "$got" -ne "$wanted" ]; then
        fail "$name: exit $got, wanted $wanted"; cat "$name.err"
    fi
}
contains() {  # contains NAME FILE TEXT
    if ! grep -qF -- "$3" "$2"; then
        fail "$1: $2 lacks '$3'"
    fi
}

expect default 0 --write-file --plot response.png --print
[ "$(wc -l <default.out)" -eq 75 ] || { fail "default: not 75 taps"; }
contains default default.err "status: OK.."
contains default default.err "band 2  9000.0 - 22050.0 Hz  desired 1  ripple "
contains default default.err "weighted error: largest measured "
contains default default.err ", engine |delta| "
cmp -s default.out IROut.txt || { fail "default: printed taps differ from IROut.txt"; }
[ "$(head -c 8 response.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    { fail "default: response.png is no PNG"; }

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
[ "$(wc -l <every_option.out)" -eq 41 ] || { fail "every_option: not 41 taps"; }
[ "$(wc -l <taps.txt)" -eq 41 ] || { fail "every_option: taps.txt"; }
contains every_option every_option.out "0x"
[ "$(stat -c %s state.bin)" -eq $((1469 + 8 * 41)) ] ||
    { fail "every_option: state size"; }

# The state of one run, loaded by the next without a design, gives the same taps and texts.
expect reload 0 --rate 48000 --load-state state.bin --no-update --print --hex --save-state again.bin
cmp -s every_option.out reload.out || { fail "reload: taps differ"; }
cmp -s state.bin again.bin || { fail "reload: state differs"; }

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
contains stop stop.err "engine |delta|: not shown for a stopped design"
[ "$stopped" -eq 0 ] || { fail "stop: exit $stopped"; cat stop.err; }
[ "$(grep -c '^progress: [0-9]*$' stop.err)" -le 2 ] ||
    { fail "stop: ran on after the stop"; }

# --json: one object, its taps those that --print --hex pulls, its report and outcome those of the
# design; --print adds nothing to it.
expect json 0 --order 41 --edges 0,4000,6000,22050 --desired 1,0 --json --print
expect json_hex 0 --order 41 --edges 0,4000,6000,22050 --desired 1,0 --print --hex
python3 - json.out json_hex.out <<'PY' || { fail "json"; }
import json, sys
d = json.load(open(sys.argv[1]))
hexes = open(sys.argv[2]).read().split()
assert set(d) >= {"settings", "outcome", "iterations", "engineDeviation", "report", "taps"}, d.keys()
assert d["outcome"] == {"status": "OK..", "runState": "Done!", "progress": "100%",
                        "stopped": False}, d["outcome"]
assert isinstance(d["iterations"], int) and d["iterations"] >= 0
assert d["settings"]["order"] == 41 and d["settings"]["bands"][1]["lower"] == 6000 / 44100
assert [t["hex"] for t in d["taps"]] == hexes
import struct
for t in d["taps"]:
    assert struct.pack(">d", t["decimal"]).hex() == t["hex"][2:], t
report = d["report"]
assert len(report["bands"]) == 2 and report["bands"][0]["passBand"]
# The fine grid finds the peaks the design grid holds, and a little more between them.
delta = d["engineDeviation"]
assert delta <= report["largestWeightedError"] * 1.0001 <= delta * 1.1, (delta, report)
PY

# --order auto: the first estimate of this low-pass is too short, the search steps up to the
# first length that meets both figures, and the report of that design meets them.
expect auto 0 --edges 0,4410,5733,22050 --desired 1,0 --order auto --ripple 0.05,75 --json
contains auto auto.err "falls short"
python3 - auto.out <<'PY' || { fail "auto"; }
import json, sys
d = json.load(open(sys.argv[1]))
search = d["lengthSearch"]
trials = search["trials"]
assert search["met"] and len(trials) >= 2 and trials[0]["length"] == search["estimate"], search
assert not any(t["met"] for t in trials[:-1]) and trials[-1]["met"]
assert len(d["taps"]) == search["length"] == d["settings"]["order"] == trials[-1]["length"]
passband, stopband = d["report"]["bands"]
assert passband["rippleDb"] <= 0.05 and stopband["attenuationDb"] >= 75, d["report"]
PY
expect auto_too_long 4 --edges 0,4410,4420,22050 --desired 1,0 --order auto --ripple 0.01,100
contains auto_too_long auto_too_long.err "exceeds the longest length 2048"
expect auto_no_ripple 2 --order auto
expect ripple_no_auto 2 --ripple 0.1,60
expect auto_figures 2 --order auto --ripple 0.1
contains auto_figures auto_figures.err "one ripple figure is needed for every band"

# --response at its default size, PNG and SVG; --freqz from 0 Hz to Nyquist.
expect response_png 0 --response readable.png
[ "$(head -c 24 readable.png | od -An -tx1 | tr -d ' \n')" = \
    89504e470d0a1a0a0000000d49484452000004b0000002bc ] ||
    { fail "response_png: no 1200x700 PNG"; }
expect response_svg 0 --response readable.svg
contains response_svg readable.svg "<svg"
contains response_svg readable.svg 'width="1200'
expect response_bad 1 --response readable.txt
contains response_bad response_bad.err ".png or .svg"
expect freqz 0 --freqz 5
[ "$(wc -l <freqz.out)" -eq 5 ] && [ "$(head -1 freqz.out | cut -d' ' -f1)" = 0.000000 ] &&
    [ "$(tail -1 freqz.out | cut -d' ' -f1)" = 22050.000000 ] ||
    { fail "freqz"; cat freqz.out; }

groups=17
broken=0
if [ ${#failed[@]} -gt 0 ]; then
    broken=$(printf '%s\n' "${failed[@]}" | sort -u | wc -l)
fi
echo "$((groups - broken)) passed, $broken failed"
[ "$broken" -eq 0 ]
