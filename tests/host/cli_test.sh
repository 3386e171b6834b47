#!/usr/bin/env bash
# zarni-host end to end, as a user runs it: values refused before typing, outcomes and their exit
# statuses, every option, a state carried from one run to the next, a design stopped by Ctrl-C,
# the length search, and the formats other programs load.
set -uo pipefail
host=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=()
groups=()
fail() {  # fail GROUP[: WHAT]
    echo "FAIL $*"
    failed+=("${1%%:*}")
}

expect() {  # expect NAME WANTED-EXIT ARGS...
    local name=$1 wanted=$2; shift 2
    groups+=("$name")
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
lacks() {  # lacks NAME FILE TEXT
    if grep -qF -- "$3" "$2"; then
        fail "$1: $2 has '$3'"
    fi
}

expect default 0 --write-file --plot response.png --print
[ "$(wc -l <default.out)" -eq 75 ] || { fail "default: not 75 taps"; }
contains default default.err "status: OK.."
contains default default.err "path: $work/IROut.txt"
contains default default.err "band 2  9000.0 - 22050.0 Hz  desired 1  ripple "
contains default default.err "weighted error: largest measured "
cmp -s default.out IROut.txt || { fail "default: printed taps differ from IROut.txt"; }
[ "$(head -c 8 response.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    { fail "default: response.png is no PNG"; }
expect unwritten 0 --quiet
lacks unwritten unwritten.err "path:"
lacks unwritten unwritten.err "progress:"

# Values the dialog would not take as given, refused before anything is typed: exit 2 and one
# line naming the option, the value and the rule.
while IFS='|' read -r name words args; do
    # shellcheck disable=SC2086
    expect "refused_$name" 2 $args
    contains "refused_$name" "refused_$name.err" "$words"
    [ "$(wc -l <"refused_$name.err")" -eq 1 ] || fail "refused_$name: more than one line"
done <<'TABLE'
order_word|--order "banana": not a number|--order banana
order_fraction|--order 101.5: not a whole number; the Order field rounds it to 102|--order 101.5
desired_word|--desired "abc": not a number|--desired abc,0
edge_unit|--edges "4k": not a number|--edges 0,4k,6k,22050
last_edge|the last edge is the Nyquist frequency, 22050 Hz|--edges 0,4000,6000,30000
edge_beyond|outside the edge field's limits (0 to 22050)|--bands 1 --edges 0,30000 --desired 1
first_edge|the first edge is 0 Hz|--type hilbert --bands 1 --edges 500,21550 --desired 1
falling|the edges must rise|--edges 0,9000,5000,22050
edge_count|give two edges per band (3 bands)|--bands 3 --edges 0,4000,6000,22050
desired_count|--desired 1,0,0: give one value per band (2 bands)|--desired 1,0,0
desired_level|--desired 0.5: not a whole number|--desired 1,0.5
weight_below_one|--weights 0.1: outside the weight field's limits (from 1)|--weights 0.1,1
weights_hilbert|weights each band by 1 / its desired value|--type hilbert --weights 1,2
rate_low|--rate 1: the instance's band edges|--rate 1
bands_many|--bands 6: outside the Bands field's limits (1 to 5)|--bands 6
density_low|--density 1: outside the Grid density field's limits|--density 1
decimals|the edge field would show it as|--edges 0,4000.1234567890123456789012345678,6000,22050
ripple_count|--ripple 0.1: give one figure per band (2 bands)|--order auto --ripple 0.1
format|--format takes text, hex, c, csv or json|--format yaml
method|--method takes auto, specified or robust|--method fast
threads|--threads takes a thread count, 1 to 16|--threads 0
threads_many|--threads takes a thread count, 1 to 16|--threads 17
type|--type takes multiband, differentiator or hilbert|--type lowpass
unknown|unknown option --frobnicate|--frobnicate
auto_alone|--order auto needs --ripple|--order auto
ripple_alone|--ripple needs --order auto|--ripple 0.1,60
TABLE

# Outcomes and their exit statuses: a file not written, a band missed by far for a structural
# reason (named in the hint), a pass band whose gain is zero, a failed design with its hint (the
# dialog's own exchange, which the robust one would otherwise rescue).
while IFS='|' read -r name status words args; do
    # shellcheck disable=SC2086
    expect "outcome_$name" "$status" --quiet $args
    contains "outcome_$name" "outcome_$name.err" "$words"
done <<'TABLE'
file_not_written|5|the coefficient file was not written (the path box shows "Set a valid path..."): no space left on the device|--write-file=/dev/full
file_written|0|path: |--write-file=taps.txt
odd_rate_nyquist|0|band 2  6000.0 - 22050.5 Hz|--rate 44101 --edges 0,4000,6000,22050.5 --desired 1,0
even_length_pass_to_nyquist|3|is zero at the Nyquist frequency, where pass band 2 ends: use an odd length (--order 31)|--order 30 --edges 0,4000,6000,22050 --desired 0,1
hilbert_from_zero|3|is zero at 0 Hz, where pass band 1 starts|--type hilbert --bands 1 --order 63 --edges 0,22050 --desired 1
hilbert_both_zeros|3|then the pass band's lower edge); an antisymmetric design of odd length (63 taps) is zero at the Nyquist frequency, where pass band 1 ends|--type hilbert --bands 1 --order 63 --edges 0,22050 --desired 1
hilbert_default|3|is zero at the Nyquist frequency, where pass band 2 ends|--type hilbert
even_high_pass_robust|3|missed by far: pass band 2|--order 32 --edges 0,4000,6000,22050 --desired 0,1 --method robust
over_specified|4|taps meet these bands to 1e-12: try --order|--order 2047 --edges 0,4000,6000,22050 --desired 1,0
over_specified_robust|4|No usable taps: neither exchange left taps|--method robust --order 2047 --edges 0,4000,6000,22050 --desired 1,0
zero_pass_band|3|no pass band: the gain falls to 0|--method specified --rate 48000 --bands 3 --edges 0,7200,11760,12240,16800,24000 --desired 0,1,0 --weights 1,1.85,1 --order 3
design_failed|4|S Error: the exchange found too few extrema|--method specified --rate 48000 --bands 3 --edges 0,7200,11760,12240,16800,24000 --desired 0,1,0 --weights 1,1.85,1 --order 5
may_be_bad|3|Results may be bad.: |--method specified --type hilbert --bands 3 --order 255 --edges 0,882,2205,19845,21168,22050 --desired 0,1,0
TABLE
lacks outcome_file_not_written outcome_file_not_written.err "path:"
# The robust exchange is offered only where it has not run.
contains outcome_may_be_bad outcome_may_be_bad.err "or --method robust"
lacks outcome_even_high_pass_robust outcome_even_high_pass_robust.err "--method robust"
lacks outcome_odd_rate_nyquist outcome_odd_rate_nyquist.err "fixed at"
contains outcome_even_length_pass_to_nyquist outcome_even_length_pass_to_nyquist.err \
    "missed by far: pass band 2"
contains outcome_even_length_pass_to_nyquist outcome_even_length_pass_to_nyquist.err \
    "desired 1  no pass band: the gain falls to 0"
# The JSON's hertz are the values typed; a pass band without gain has no ripple figure.
expect json_typed_hertz 3 --order 30 --edges 0,4000,6000,22050 --desired 0,1 --json
python3 - json_typed_hertz.out <<'PY' || fail "json_typed_hertz"
import json, sys
text = open(sys.argv[1]).read()
assert "6000.000000000001" not in text, "6000 Hz not as typed"
d = json.loads(text)
assert [(b["lowerHz"], b["upperHz"]) for b in d["settings"]["bands"]] == [(0, 4000), (6000, 22050)]
passband = d["report"]["bands"][1]
assert passband["gainVanishes"] is True and passband["rippleDb"] is None, passband
PY
[ "$(wc -l <taps.txt)" -eq 75 ] || fail "outcome_file_written: taps.txt"

expect every_option 0 --rate 48000 --buffer 256 --order 41 --type multiband --bands 3 \
    --density 20 --edges 0,4000,6000,12000,14000,24000 --desired 0,1,0 --weights 2,1,2 \
    --write-file=taps41.txt --plot plot.png --save-state state.bin --length-mode varlen \
    --length 64 --print --hex --method auto
[ "$(wc -l <every_option.out)" -eq 41 ] || { fail "every_option: not 41 taps"; }
[ "$(wc -l <taps41.txt)" -eq 41 ] || { fail "every_option: taps41.txt"; }
contains every_option every_option.out "0x"
[ "$(stat -c %s state.bin)" -eq $((1469 + 8 * 41)) ] ||
    { fail "every_option: state size"; }
# Every option takes its value in the next word or after "="; --write-file's path is optional
# and a word after it that is no option is the path. The module is named only with --module.
expect write_file_spaced 0 --quiet --write-file spaced.txt --order=41
[ "$(wc -l <spaced.txt)" -eq 41 ] || fail "write_file_spaced: spaced.txt"
expect equals_every_kind 0 --quiet --rate=48000 --bands=3 --edges=0,4000,6000,12000,14000,24000 \
    --desired=0,1,0 --weights=2,1,2 --order=41 --method=auto --hex --print
expect spaced_every_kind 0 --quiet --rate 48000 --bands 3 --edges 0,4000,6000,12000,14000,24000 \
    --desired 0,1,0 --weights 2,1,2 --order 41 --method auto --hex --print
[ "$(wc -l <equals_every_kind.out)" -eq 41 ] && cmp -s equals_every_kind.out spaced_every_kind.out ||
    fail "equals_every_kind: the taps differ from those of the spaced options"
expect module_named 0 --quiet --module "$(dirname "$host")/libzarni.so" --order 21 --print
[ "$(wc -l <module_named.out)" -eq 21 ] || fail "module_named: not 21 taps"
while IFS='|' read -r name status words args; do
    # shellcheck disable=SC2086
    expect "convention_$name" "$status" $args
    contains "convention_$name" "convention_$name.err" "$words"
done <<'TABLE'
stray_word|2|"not-a-module.so": not an option nor the value of one; a module is named with --module PATH|--order 41 not-a-module.so
module_missing|1|not-a-module.so|--module not-a-module.so
flag_with_value|2|--print takes no value (given "yes")|--print=yes
empty_path|2|--write-file takes an optional file name, not an empty one|--write-file=
longest_alone|2|--longest needs --order auto|--longest 4000
TABLE
# A description designs nothing: no progress, no status, no report.
expect describe_only 0 --describe
lacks describe_only describe_only.err "status:"
lacks describe_only describe_only.err "band 1"

# Where the specified exchange fails, the progress says so in words and that the robust one takes
# over; the run's end shows once.
while IFS='|' read -r name words args; do
    # shellcheck disable=SC2086
    expect "fallback_$name" 0 $args
    contains "fallback_$name" "fallback_$name.err" "zarni-host: the specified exchange failed $words"
    contains "fallback_$name" "fallback_$name.err" "the robust exchange takes over"
    [ "$(grep -c '^progress: 100%$' "fallback_$name.err")" -eq 1 ] ||
        fail "fallback_$name: the end shown more than once"
    contains "fallback_$name" "fallback_$name.err" "design: the robust exchange after the specified one failed"
done <<'TABLE'
too_few_extrema|before its first iteration ("S Error": the exchange found too few extrema)|--rate 48000 --bands 3 --edges 0,7200,11760,12240,16800,24000 --desired 0,1,0 --weights 1,1.85,1 --order 5
not_level|at iteration 49 ("Results may be bad.": the exchange did not level the error|--type hilbert --bands 3 --order 255 --edges 0,882,2205,19845,21168,22050 --desired 0,1,0
TABLE

# However many threads the module's design uses, the taps are the same.
for threads in 1 3; do
    expect "threads_$threads" 0 --quiet --order 1023 --edges 0,1000,1100,22050 --desired 1,0 \
        --print --hex --threads "$threads"
done
cmp -s threads_1.out threads_3.out || fail "threads: taps differ"

# The state of one run, loaded by the next without a design, gives the same taps and texts.
expect reload 0 --rate 48000 --load-state state.bin --no-update --print --hex --save-state again.bin
cmp -s every_option.out reload.out || { fail "reload: taps differ"; }
cmp -s state.bin again.bin || { fail "reload: state differs"; }

# A state that cannot be loaded is refused with the reason, before any instance reads it.
head -c 100 state.bin >short.bin
head -c 2000 /dev/zero >zeros.bin
cp state.bin wrong_type.bin
printf '\x09\x00\x00\x00' | dd of=wrong_type.bin bs=1 seek=8 conv=notrunc 2>/dev/null
mkdir -p folder.bin
while IFS='|' read -r name file words; do
    expect "unreadable_$name" 2 --load-state "$file"
    contains "unreadable_$name" "unreadable_$name.err" "zarni-host: cannot read $file: $words"
done <<'TABLE'
missing|absent.bin|no such file
folder|folder.bin|a folder, not a file
short|short.bin|too short for a saved state of this module: 100 bytes, at least 1469
length|zeros.bin|not a saved state of this module: 2000 bytes, where its 0 coefficients make 1469
type|wrong_type.bin|not a saved state of this module: filter type 9 and 3 bands
TABLE

# A saved weight whose product with the desired value leaves the double range: the robust
# exchange refuses it, and after the specified one the path line does not say it did no better.
expect wd_saved 0 --no-update --save-state wd.bin
printf '\x9c\x75\x00\x88\x3c\xe4\x37\x7e' | dd of=wd.bin bs=1 seek=140 conv=notrunc 2>/dev/null
expect wd_robust 4 --load-state wd.bin --method robust --order 11
contains wd_robust wd_robust.err "W x D too large"
expect wd_auto 3 --load-state wd.bin --method auto --order 11
contains wd_auto wd_auto.err "design: the specified exchange (the robust one left no better taps)"
# A weight that is not a number is refused, and the hint names it as a possible cause.
cp wd.bin nan_weight.bin
printf '\x00\x00\x00\x00\x00\x00\xf8\x7f' | dd of=nan_weight.bin bs=1 seek=140 conv=notrunc 2>/dev/null
expect nan_weight 4 --load-state nan_weight.bin --order 11
contains nan_weight nan_weight.err "a loaded state holds an edge, desired value or weight that is not a finite number"

# A long design, interrupted at its first iteration shown: it ends at its next iteration, as the
# dialog's stop does; the taps of that iteration are printed and measured, exit 130. The host is
# held while the lines it wrote before the Ctrl-C are read, so that the lines after it are known
# to come after it however slowly this shell reads. stop_run NAME [OPTION...]: NAME.err, NAME.out,
# NAME.wav; sets stopped (the exit status) and after (iterations shown after the Ctrl-C).
stop_run() {
    local name=$1 pid line
    shift
    coproc design { exec "$host" --rate 48000 --order 8191 --edges 0,9600,9608.8,24000 \
        --desired 1,0 --print --write-wav "$name.wav" "$@" 2>&1 >"$name.out"; }
    pid=$design_PID
    while IFS= read -r line <&"${design[0]}"; do
        echo "$line" >>"$name.err"
        [ "$line" = "progress: 0" ] && break
    done
    kill -STOP "$pid"
    while IFS= read -t 0.5 -r line <&"${design[0]}"; do
        echo "$line" >>"$name.err"
    done
    kill -INT "$pid"
    kill -CONT "$pid"
    after=0
    while IFS= read -r line <&"${design[0]}"; do
        echo "$line" >>"$name.err"
        case "$line" in "progress: "*[0-9]) after=$((after + 1)) ;; esac
    done
    wait "$pid"
    stopped=$?
}
stop_run stop
contains stop stop.err "stopped by Ctrl-C at iteration "
contains stop stop.err "status: Stopped.."
contains stop stop.err "report of the stopped run (iteration "
contains stop stop.err "band 2  9608.8 - 24000.0 Hz"
contains stop stop.err "the run was stopped: no file is written from its taps"
[ ! -e stop.wav ] || fail "stop: a WAV written from a stopped run"
[ "$stopped" -eq 130 ] || { fail "stop: exit $stopped"; cat stop.err; }
[ "$(wc -l <stop.out)" -eq 8191 ] || fail "stop: not 8191 taps printed"
[ "$after" -le 1 ] || { fail "stop: ran on after the stop ($after iterations)"; cat stop.err; }
# Asked to, a stopped run writes its files all the same, and still exits 130.
stop_run kept --keep-stopped
contains kept kept.err "status: Stopped.."
lacks kept kept.err "no file is written"
[ -s kept.wav ] || fail "kept: no WAV written from the stopped run with --keep-stopped"
[ "$stopped" -eq 130 ] || { fail "kept: exit $stopped"; cat kept.err; }

# --json: one object, its taps those that --print --hex pulls, its report and outcome those of the
# design; --print adds nothing to it.
expect json 0 --order 41 --edges 0,4000,6000,22050 --desired 1,0 --json --print
expect json_hex 0 --order 41 --edges 0,4000,6000,22050 --desired 1,0 --print --hex
python3 - json.out json_hex.out <<'PY' || { fail "json"; }
import json, sys
d = json.load(open(sys.argv[1]))
hexes = open(sys.argv[2]).read().split()
assert set(d) >= {"settings", "outcome", "iterations", "engineDeviation", "designPath", "report",
                  "taps"}, d.keys()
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
# Where the module reports its |delta|: the fine grid finds the design grid's peaks and a little
# more between them.
delta = d["engineDeviation"]
if delta is not None:
    assert delta <= report["largestWeightedError"] * 1.0001 <= delta * 1.1, (delta, report)
    assert d["designPath"] in ("specified", "robust")
PY

# The printed formats: a C array that compiles to the same doubles, CSV, JSON, and the WAV file
# read back as 32-bit floats at the rate.
expect format_c 0 --quiet --rate 48000 --order 41 --edges 0,4000,6000,24000 --desired 1,0 \
    --print --format c
expect format_hex 0 --quiet --rate 48000 --order 41 --edges 0,4000,6000,24000 --desired 1,0 \
    --print --format hex --write-wav taps.wav
expect format_csv 0 --quiet --rate 48000 --order 41 --edges 0,4000,6000,24000 --desired 1,0 \
    --print --format csv
expect format_json 0 --quiet --rate 48000 --order 41 --edges 0,4000,6000,24000 --desired 1,0 \
    --print --format json
cp format_c.out taps.h
cat >print_taps.c <<'C'
#include <inttypes.h>
#include <stdio.h>
#include <string.h>
#include "taps.h"
#include "taps.h"
int main(void) {
    if (sizeof zarni_taps / sizeof zarni_taps[0] != (size_t)zarni_tap_count) return 1;
    for (int i = 0; i < zarni_tap_count; ++i) {
        uint64_t bits;
        memcpy(&bits, &zarni_taps[i], sizeof bits);
        printf("0x%016" PRIx64 "\n", bits);
    }
    return 0;
}
C
# Included twice in one file, and by two files of one program.
cat >other_taps.c <<'C'
#include "taps.h"
int other_count(void) { return zarni_tap_count; }
C
if cc -std=c99 -Wall -Wextra -Werror -o print_taps print_taps.c other_taps.c &&
    ./print_taps >c_taps.txt; then
    cmp -s c_taps.txt format_hex.out || fail "format_c: the compiled array differs from the taps"
else
    fail "format_c: the header does not compile"
fi
contains format_c taps.h "41 taps of a linear-phase FIR filter at 48000 Hz"
contains format_c taps.h 'Outcome: status "OK..", the specified exchange, '
python3 - format_hex.out format_csv.out format_json.out taps.wav <<'PY' || { fail "formats"; }
import json, struct, sys
taps = [struct.unpack(">d", bytes.fromhex(h[2:]))[0] for h in open(sys.argv[1]).read().split()]
lines = open(sys.argv[2]).read().splitlines()
assert lines[0] == "index,tap" and len(lines) == 42, lines[:2]
assert [float(l.split(",")[1]) for l in lines[1:]] == taps
assert [int(l.split(",")[0]) for l in lines[1:]] == list(range(41))
d = json.load(open(sys.argv[3]))
assert d["sampleRate"] == 48000 and d["taps"] == taps
wav = open(sys.argv[4], "rb").read()
assert wav[:4] == b"RIFF" and wav[8:12] == b"WAVE"
assert struct.unpack("<I", wav[4:8])[0] == len(wav) - 8
chunks, at = {}, 12
while at < len(wav):
    tag, size = wav[at:at + 4], struct.unpack("<I", wav[at + 4:at + 8])[0]
    chunks[tag] = wav[at + 8:at + 8 + size]
    at += 8 + size + size % 2
form, channels, rate, byte_rate, align, bits = struct.unpack("<HHIIHH", chunks[b"fmt "][:16])
assert (form, channels, rate, byte_rate, align, bits) == (3, 1, 48000, 192000, 4, 32)
assert struct.unpack("<I", chunks[b"fact"])[0] == 41
samples = struct.unpack("<41f", chunks[b"data"])
assert list(samples) == [struct.unpack("<f", struct.pack("<f", t))[0] for t in taps]
PY

# --order auto: the estimate of this low-pass is too short; the search steps up to the shortest
# length that meets both figures, quietly but for its summary, and checks the lengths below it.
expect auto 0 --edges 0,4410,5733,22050 --desired 1,0 --order auto --ripple 0.05,75 --json
contains auto auto.err "falls short; 117 is the shortest length that meets every figure"
[ "$(grep -c '^length: ' auto.err)" -eq 1 ] || fail "auto: not one summary"
python3 - auto.out <<'PY' || { fail "auto"; }
import json, sys
d = json.load(open(sys.argv[1]))
search = d["lengthSearch"]
trials = search["trials"]
assert search["met"] and trials[0]["length"] == search["estimate"], search
met = [t["length"] for t in trials if t["met"]]
assert search["length"] == min(met) and all(t["length"] < min(met) for t in trials if not t["met"])
assert len(d["taps"]) == search["length"] == d["settings"]["order"] == 117
passband, stopband = d["report"]["bands"]
assert passband["rippleDb"] <= 0.05 and stopband["attenuationDb"] >= 75, d["report"]
PY
# A narrow band-pass: with the dialog's exchange the shortest lengths design an all-zero filter or
# fail; neither is taken, and the failures of the trials stay quiet.
expect auto_bandpass 0 --method specified --rate 48000 --bands 3 --edges 0,7200,11760,12240,16800,24000 \
    --desired 0,1,0 --order auto --ripple 10,3,10
contains auto_bandpass auto_bandpass.err "length: length 11: "
[ "$(grep -c 'S Error' auto_bandpass.err)" -eq 0 ] || fail "auto_bandpass: a trial spoke"
expect auto_too_long 4 --edges 0,4410,4420,22050 --desired 1,0 --order auto --ripple 0.01,100
contains auto_too_long auto_too_long.err "exceeds the longest length 2048"
contains auto_too_long auto_too_long.err "allow the estimate's 20831 with --longest 20831"
expect auto_short_limit 4 --edges 0,4410,5733,22050 --desired 1,0 --order auto --ripple 0.05,75 \
    --longest 116
contains auto_short_limit auto_short_limit.err "designs at most 116 taps: allow longer ones with --longest N"
# Weights typed with --order auto stay as typed: equal weights leave the pass band's error at the
# stop band's, far inside the ripple allowed.
expect auto_weights 0 --edges 0,4410,5733,22050 --desired 1,0 --order auto --ripple 0.05,75 \
    --weights 1,1 --json
python3 - auto_weights.out <<'PY' || fail "auto_weights: the weights typed were not used"
import json, sys
d = json.load(open(sys.argv[1]))
assert [b["weight"] for b in d["settings"]["bands"]] == [1, 1], d["settings"]
passband, stopband = d["report"]["bands"]
assert abs(passband["largestDeviation"] - stopband["largestDeviation"]) < 1e-5, d["report"]
assert passband["rippleDb"] < 0.01, d["report"]
PY

# --response at its default size, PNG and SVG (text as text); --freqz from 0 Hz to Nyquist.
expect response_png 0 --response readable.png
[ "$(head -c 24 readable.png | od -An -tx1 | tr -d ' \n')" = \
    89504e470d0a1a0a0000000d49484452000004b0000003e8 ] ||
    { fail "response_png: no 1200x1000 PNG"; }
expect response_svg 0 --response readable.svg
contains response_svg readable.svg "<svg"
contains response_svg readable.svg 'width="1200'
contains response_svg readable.svg ">frequency (Hz)</text>"
contains response_svg readable.svg ">group delay (samples)</text>"
contains response_svg readable.svg ">impulse response</text>"
expect freqz 0 --freqz 5
[ "$(wc -l <freqz.out)" -eq 5 ] && [ "$(head -1 freqz.out | cut -d' ' -f1)" = 0.000000 ] &&
    [ "$(tail -1 freqz.out | cut -d' ' -f1)" = 22050.000000 ] ||
    { fail "freqz"; cat freqz.out; }

# Output files that cannot be written. What can be seen before the design is refused then (exit 2,
# nothing designed, nothing written); what only the writing shows fails with the system's reason
# once (exit 5), and the always-full device stays the device it was.
while IFS='|' read -r name words args; do
    # shellcheck disable=SC2086
    expect "refused_$name" 2 --quiet $args
    contains "refused_$name" "refused_$name.err" "$words"
    lacks "refused_$name" "refused_$name.err" "status:"
done <<'TABLE'
response_jpg|--response x.jpg: the image file must end in .png or .svg|--response x.jpg
response_no_ending|--response x: the image file must end in .png or .svg|--response x
response_txt|--response readable.txt: the image file must end in .png or .svg|--response readable.txt
wav_no_folder|--write-wav nowhere/taps.wav: no such folder nowhere|--write-wav nowhere/taps.wav
state_no_folder|--save-state nowhere/s.bin: no such folder nowhere|--save-state nowhere/s.bin
plot_no_folder|--plot nowhere/p.png: no such folder nowhere|--plot nowhere/p.png
taps_no_folder|--write-file=nowhere/taps.txt: no such folder nowhere|--write-file=nowhere/taps.txt
wav_a_folder|--write-wav .: it is a folder|--write-wav .
TABLE
[ ! -e nowhere ] && [ ! -e x.jpg ] && [ ! -e x ] || fail "refused: a file was written"
while IFS='|' read -r name args; do
    # shellcheck disable=SC2086
    expect "full_$name" 5 --quiet $args
    [ "$(grep -c ": no space left on the device" "full_$name.err")" -eq 1 ] ||
        fail "full_$name: the reason not once"
    [ -c /dev/full ] || fail "full_$name: /dev/full is no longer a device"
done <<'TABLE'
wav|--write-wav /dev/full
state|--save-state /dev/full
plot|--plot /dev/full
TABLE
# Standard output and a pipe are written in place, and a pipe stays a pipe.
groups+=(in_place)
[ "$("$host" --quiet --save-state /dev/stdout 2>/dev/null | wc -c)" -eq 2069 ] ||
    fail "in_place: the state through standard output"
mkfifo taps.pipe
timeout 60 cat taps.pipe >from_pipe.wav &
"$host" --quiet --write-wav taps.pipe >/dev/null 2>&1 || fail "in_place: the pipe not written"
wait
[ -p taps.pipe ] && [ "$(wc -c <from_pipe.wav)" -eq 358 ] || fail "in_place: the pipe"
# A design that fails exits as a failed design, though a file could not be written beside it.
expect failed_and_full 4 --quiet --method specified --rate 48000 --bands 3 \
    --edges 0,7200,11760,12240,16800,24000 --desired 0,1,0 --weights 1,1.85,1 --order 5 \
    --write-file=/dev/full --save-state /dev/full
# Writes that fail part-way (at a file size limit, which binds root too) leave the user's files
# as they were and nothing beside them.
mkdir kept && (cd kept && printf 'old taps\n' >IROut.txt && printf 'old wav' >taps.wav &&
    printf 'old state' >state.bin)
# The limit binds every write of the limited run, so its lines leave through a pipe.
(
    cd kept && trap "" XFSZ && ulimit -f 1 &&
        "$host" --quiet --order 301 --edges 0,10000,10500,22050 --write-file --write-wav taps.wav \
            --save-state state.bin --response response.png 2>&1 >/dev/null
) | cat >limited.err
echo "${PIPESTATUS[0]}" >limited.status
groups+=(limited)
[ "$(cat limited.status)" -eq 5 ] || { fail "limited: exit $(cat limited.status)"; cat limited.err; }
contains limited limited.err "cannot write taps.wav: the file would be larger than the system allows"
contains limited limited.err "cannot write state.bin: the file would be larger"
contains limited limited.err "not written (the path box shows"
[ "$(grep -c "response.png" limited.err)" -eq 1 ] &&
    contains limited limited.err "cannot write response.png: the file would be larger than" ||
    fail "limited: the response image's reason not once"
[ "$(cat kept/IROut.txt)" = "old taps" ] && [ "$(cat kept/taps.wav)" = "old wav" ] &&
    [ "$(cat kept/state.bin)" = "old state" ] || fail "limited: an old file changed"
[ "$(ls -A kept | tr '\n' ' ')" = "IROut.txt state.bin taps.wav " ] ||
    fail "limited: left beside them: $(ls -A kept)"

# A target curve from a file, designed by the library's robust exchange: the report measures
# against the curve, and the printed taps meet it by an independent sum.
printf '# measured\nHz,dB\n0,0\n2000,0\n6000,-6\n12000,-20\n22050,-30\n' >tilt.csv
expect curve 0 --desired-curve tilt.csv --order 101 --print --format csv
contains curve curve.err "band 1  0.0 - 22050.0 Hz  largest deviation from the curve "
contains curve curve.err "design: the robust exchange"
/usr/bin/python3 - curve.out curve.err <<'PY' || fail "curve: the taps do not meet the curve"
import re, sys
import numpy as np
taps = np.loadtxt(sys.argv[1], delimiter=",", skiprows=1)[:, 1]
reported = float(re.search(r"largest deviation from the curve (\S+)", open(sys.argv[2]).read())[1])
f = np.linspace(0, 22050, 20001)
n = np.arange(len(taps)) - (len(taps) - 1) / 2
a = np.cos(2 * np.pi * np.outer(f / 44100, n)) @ taps
d = 10 ** (np.interp(f, [0, 2000, 6000, 12000, 22050], [0, 0, -6, -20, -30]) / 20)
measured = np.max(np.abs(a - d))
assert abs(measured - reported) <= 0.01 * reported, (measured, reported)
PY
printf 'Hz\tlinear\n0\t1\n8000\t4\n22050\t4\n' >weight.tsv
expect curve_weight 0 --weight-curve weight.tsv --edges 0,8000,10000,22050 --desired 1,0 \
    --order 61
contains curve_weight curve_weight.err "band 2  10000.0 - 22050.0 Hz  desired 0  attenuation "
# Bad curve files: one line naming the file and the line, exit 2.
while IFS='|' read -r name words content; do
    printf "$content" >"bad_$name.csv"
    expect "curve_$name" 2 --desired-curve "bad_$name.csv"
    contains "curve_$name" "curve_$name.err" "bad_$name.csv: $words"
    [ "$(wc -l <"curve_$name.err")" -eq 1 ] || fail "curve_$name: more than one line"
done <<'TABLE'
empty|line 1: no (frequency, gain) numbers|Hz,dB\n
rising|line 4: frequency 100 does not rise above 100 (line 3)|Hz,dB\n0,0\n100,1\n100,2\n
nyquist|line 3: frequency 30000 lies above half the rate|Hz,dB\n0,0\n30000,0\n
nan|line 2: frequency and gain must be finite|Hz,dB\n0,nan\n
unit|line 1: no header says whether the gains are dB or linear|0,1\n100,1\n
TABLE
expect curve_missing 2 --desired-curve no-such-file.csv
contains curve_missing curve_missing.err "zarni-host: no-such-file.csv: cannot read it: no such file"
expect curve_dialog 2 --desired-curve tilt.csv --write-file
contains curve_dialog curve_dialog.err "--write-file does not go with a curve"
# --quiet silences the progress, not the outcome: a curve through a forced zero of the length,
# or one no taps meet, says so and why.
expect curve_even 3 --quiet --desired-curve tilt.csv --order 74
contains curve_even curve_even.err "status: Results may be bad."
contains curve_even curve_even.err "(74 taps) is zero at the Nyquist frequency, where band 1 asks for gain: use --order 75"
expect curve_hilbert 3 --quiet --desired-curve tilt.csv --type hilbert --order 76
contains curve_hilbert curve_hilbert.err "is zero at 0 Hz, where band 1 asks for gain"
expect curve_gains_alone 2 --curve-gains db
contains curve_gains_alone curve_gains_alone.err "--curve-gains needs --desired-curve or --weight-curve"
expect curve_header 0 --quiet --desired-curve tilt.csv --order 31 --print --format c
contains curve_header curve_header.out 'Outcome: status "OK..", the robust exchange, '
expect curve_failed 4 --quiet --desired-curve tilt.csv --edges 100,4000 --order 41
contains curve_failed curve_failed.err "status: No usable taps"
contains curve_failed curve_failed.err "zarni-host: the robust exchange left no usable taps"

total=$(printf '%s\n' "${groups[@]}" | sort -u | wc -l)
broken=0
if [ ${#failed[@]} -gt 0 ]; then
    broken=$(printf '%s\n' "${failed[@]}" | sort -u | wc -l)
fi
echo "$((total - broken)) passed, $broken failed"
[ "$broken" -eq 0 ]
