// The engine in WebAssembly against the native library: the design tables, designs through the
// library and the page's bindings, and the export formats, byte for byte.
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";

import { dumpArgs, dumpText, engine, host, native, wasm } from "./builds.mjs";

const defaultDesign = {
    type: 0, taps: 75, sampleRate: 44100,
    bands: [{ lower: 0, upper: 5000, desired: 0, weight: 1 },
            { lower: 9000, upper: 22050, desired: 1, weight: 1 }],
};
const designs = [
    defaultDesign,
    { type: 0, taps: 255, sampleRate: 48000, method: 2,
      bands: [{ lower: 0, upper: 9600, desired: 1, weight: 1 },
              { lower: 10800, upper: 24000, desired: 0, weight: 10 }] },
    { type: 2, taps: 63, sampleRate: 1,
      bands: [{ lower: 0.05, upper: 0.45, desired: 1, weight: 1 }] },
    { type: 1, taps: 32, sampleRate: 1, bands: [{ lower: 0, upper: 0.45, desired: 1, weight: 1 }] },
    { type: 0, taps: 61, sampleRate: 1, method: 1,
      bands: [{ lower: 0, upper: 0.1, desired: 1, weight: 1 },
              { lower: 0.101, upper: 0.5, desired: 0, weight: 1 }] },
    { type: 0, taps: 0, sampleRate: 44100, figures: [0.05, 75],
      bands: [{ lower: 0, upper: 4410, desired: 1, weight: 1 },
              { lower: 5733, upper: 22050, desired: 0, weight: 1 }] },
];

test("the design tables come out of WebAssembly as natively, byte for byte", () => {
    const tables = [
        ["library_table_dump", "tests/library/library_table_dump"],
        ["design_table_dump", "tests/design/design_table_dump"],
        ["robust_table_dump", "tests/design/robust_table_dump"],
    ];
    for (const [program, nativePath] of tables) {
        assert.equal(wasm(program), native(nativePath), program);
    }
});

test("a design through the library is the same program's in both builds", () => {
    const refused = { ...defaultDesign, taps: 0 };
    for (const plan of [...designs, refused]) {
        assert.equal(wasm("design_dump", dumpArgs(plan)), native("web/design_dump", dumpArgs(plan)));
    }
});

test("the page's bindings give the library's taps, report and refusal", async () => {
    const m = await engine();
    for (const plan of designs) {
        const expected = native("web/design_dump", dumpArgs(plan));
        const answer = m.design(plan);
        const body = plan.figures ? expected.slice(expected.indexOf("\n") + 1) : expected;
        assert.equal(dumpText(answer.result), body, JSON.stringify(plan));
        if (plan.figures) {
            assert.equal(expected.split("\n")[0],
                         `search met ${answer.search.met ? 1 : 0} taps ${answer.search.taps} ` +
                             answer.search.explanation);
        }
    }
    const refusal = m.design({ ...defaultDesign, taps: 0 }).refused;
    assert.equal(`refused: ${refusal.text}\n`,
                 native("web/design_dump", dumpArgs({ ...defaultDesign, taps: 0 })));
});

test("the exports are the host's files, byte for byte", async () => {
    const m = await engine();
    const result = m.design(defaultDesign).result;
    const taps = result.taps;
    const dir = mkdtempSync(path.join(tmpdir(), "zarni-web-"));
    const file = path.join(dir, "coefficients.txt");
    const wav = path.join(dir, "taps.wav");
    host(["--quiet", `--write-file=${file}`, "--write-wav", wav]);
    assert.equal(m.tapText(result, "file", 44100), readFileSync(file, "latin1"));
    assert.deepEqual(Buffer.from(m.wavBytes(taps, 44100).bytes), readFileSync(wav));
    for (const format of ["hex", "c", "csv", "json"]) {
        assert.equal(m.tapText(result, format, 44100),
                     host(["--quiet", "--print", "--format", format]), format);
    }
    // Formats that carry a whole rate refuse another.
    assert.match(m.wavBytes(taps, 44100.5).refused.text, /^sampleRate: /);
    assert.match(m.tapText(result, "json", 44100.5).refused.text, /^sampleRate: /);
});

test("a saved state of the page loads into the plug-in with its taps", async () => {
    const m = await engine();
    const result = m.design(defaultDesign).result;
    const state = m.stateBytes(defaultDesign, result.taps, result.text).bytes;
    const dir = mkdtempSync(path.join(tmpdir(), "zarni-web-"));
    const file = path.join(dir, "design.state");
    writeFileSync(file, state);
    const loaded = host(["--quiet", "--load-state", file, "--no-update", "--print", "--format",
                         "hex"]);
    assert.equal(loaded, m.tapText(result, "hex", 44100));
    // Updated in the plug-in, the loaded settings design the same taps again.
    assert.equal(host(["--quiet", "--load-state", file, "--print", "--format", "hex"]), loaded);
    const back = m.readState(state, 44100);
    assert.deepEqual(back.bands, defaultDesign.bands);
    assert.equal(back.taps, 75);
    assert.equal(m.readState(state.slice(0, 100), 44100), null);
    // A design the plug-in's record cannot hold is refused, not cut to fit.
    const differentiator = { ...defaultDesign, type: 1 };
    assert.match(m.stateBytes(differentiator, result.taps, "OK..").refused.text, /^design: /);
    // The record starts band 1 at 0 Hz: a single band above it would load as another design.
    const raised = { type: 2, taps: 63, sampleRate: 44100,
                     bands: [{ lower: 1000, upper: 20000, desired: 1, weight: 1 }] };
    const hilbert = m.design(raised).result;
    assert.match(m.stateBytes(raised, hilbert.taps, hilbert.text).refused.text,
                 /^design: .*band 1 starts at 0 Hz/);
    const fromZero = { ...raised, bands: [{ ...raised.bands[0], lower: 0 }] };
    assert.ok(m.stateBytes(fromZero, hilbert.taps, hilbert.text).bytes);
});

test("whatever the bindings are handed ends in a refusal, never an exception", async () => {
    const m = await engine();
    const band = { lower: 0, upper: 0.5, desired: 1, weight: 1 };
    const plans = [
        {}, { bands: 5 }, { bands: [null, 5, "x"] }, { type: 0, taps: 5, sampleRate: 1 },
        { type: 7, taps: 5, sampleRate: 1, bands: [band] },
        { type: 0, taps: 1e12, sampleRate: 1, bands: [band] },
        { type: 0, taps: -Infinity, sampleRate: 1, bands: [band] },
        { type: 0, taps: 5, sampleRate: NaN, bands: [band] },
        { type: 0, taps: 5, sampleRate: 1, method: 9, bands: [band] },
        { type: 0, taps: 5, sampleRate: 1, bands: [{ ...band, weight: 0 }] },
        { type: 0, taps: 5, sampleRate: 1, figures: [1, 2, 3], bands: [band] },
        { type: 1, taps: 5, sampleRate: 1, figures: [1], bands: [band] },
    ];
    for (const plan of plans) {
        const answer = m.design(plan);
        assert.ok(answer.refused, JSON.stringify(plan));
        assert.match(answer.refused.text, /^\w+: ./);
    }
    const taps = new Float64Array([0.25, 0.5, 0.25]);
    assert.ok(m.tapText(null, "c", 1).refused);
    assert.ok(m.wavBytes(taps, 0).refused);
    assert.ok(m.stateBytes({}, taps, "").refused);
    for (const bytes of [new Uint8Array(0), new Uint8Array(1468), new Uint8Array(3000).fill(255)]) {
        assert.equal(m.readState(bytes, 44100), null);
    }
    // A count beyond the bytes that follow it is no state either.
    const state = new Uint8Array(1469);
    new DataView(state.buffer).setInt32(1464, 2, true);
    assert.equal(m.readState(state, 44100), null);
});
