// Design times in the browser beside the native library on the bench designs, the page's weight,
// its first design on a cold load, and a 255-tap redesign with its redraw, in one run:
//   node web/bench/design_times.mjs
// The native times are the library's in one thread (the process held to one core), each the
// shortest of several runs; the browser's are the worker's, likewise.
import { spawnSync } from "node:child_process";
import { readdirSync, statSync } from "node:fs";
import path from "node:path";

import { openBrowser, settled } from "../tests/browser.mjs";
import { dumpArgs, nativeBuild, site } from "../tests/builds.mjs";

const kRuns = 7;
const lowPass = (taps, pass, stop, rate = 1, method = 0) => ({
    type: 0, taps, sampleRate: rate, method,
    bands: [{ lower: 0, upper: pass, desired: 1, weight: 1 },
            { lower: stop, upper: rate / 2, desired: 0, weight: 1 }],
});
const designs = {
    "default 75": { type: 0, taps: 75, sampleRate: 44100,
                    bands: [{ lower: 0, upper: 5000, desired: 0, weight: 1 },
                            { lower: 9000, upper: 22050, desired: 1, weight: 1 }] },
    "low-pass 255": lowPass(255, 0.2, 0.22),
    "low-pass 1023, 48 kHz": lowPass(1023, 1000, 1100, 48000),
    "Hilbert 63": { type: 2, taps: 63, sampleRate: 1,
                    bands: [{ lower: 0, upper: 0.02, desired: 0, weight: 1 },
                            { lower: 0.05, upper: 0.45, desired: 1, weight: 1 },
                            { lower: 0.48, upper: 0.5, desired: 0, weight: 1 }] },
    "low-pass 4095 robust": lowPass(4095, 0.2, 0.2 + 3 / 4095, 1, 2),
};

function nativeMs(plan) {
    const args = ["-c", "0", path.join(nativeBuild, "web/design_dump"), "--time", String(kRuns),
                  ...dumpArgs(plan)];
    return Number(spawnSync("taskset", args, { encoding: "utf8" }).stderr.trim());
}

const session = await openBrowser();
if (session.skip) {
    console.log(`skipped: ${session.skip}`);
    process.exit(0);
}

const weight = readdirSync(site).map((f) => [f, statSync(path.join(site, f)).size]);
console.log("page weight (bytes):");
for (const [f, size] of weight) {
    console.log(`  ${f.padEnd(22)} ${size}`);
}
console.log(`  ${"all".padEnd(22)} ${weight.reduce((s, [, n]) => s + n, 0)}`);

const context = await session.browser.newContext();
const page = await context.newPage();
await page.goto(session.url);
await settled(page, 0);
const firstDesign = await page.evaluate(() => performance.now());
console.log(`cold load to the first design drawn: ${firstDesign.toFixed(0)} ms`);

const browserMs = await page.evaluate(async ({ plans, runs }) => {
    const module = await WebAssembly.compile(await (await fetch("zarni_engine.wasm")).arrayBuffer());
    const worker = new Worker("designer_worker.js");
    worker.postMessage({ kind: "module", module });
    let id = 0;
    const design = (plan) => new Promise((resolve) => {
        const mine = ++id;
        worker.onmessage = (e) => { if (e.data.id === mine) resolve(e.data.designMs); };
        worker.postMessage({ kind: "design", plan, id: mine });
    });
    const out = {};
    for (const [name, plan] of Object.entries(plans)) {
        let best = Infinity;
        for (let r = 0; r < runs; r++) { best = Math.min(best, await design(plan)); }
        out[name] = best;
    }
    worker.terminate();
    return out;
}, { plans: designs, runs: kRuns });

console.log("design (ms)              native  browser  ratio");
for (const [name, plan] of Object.entries(designs)) {
    const n = nativeMs(plan);
    const b = browserMs[name];
    console.log(`  ${name.padEnd(22)} ${n.toFixed(2).padStart(7)} ${b.toFixed(2).padStart(8)} ${(b / n).toFixed(2).padStart(6)}`);
}

// The 255-tap low-pass at 44100 Hz (pass band to 8820 Hz) redesigned and redrawn after each edit
// of its stop band's edge, from 9702 Hz on.
const row = (i, col) => `#bands tbody tr:nth-child(${i}) input[data-col="${col}"]`;
await page.fill("#taps", "255");
await page.fill(row(1, "upper"), "8820");
await page.fill(row(1, "desired"), "1");
await page.fill(row(2, "desired"), "0");
const frames = [];
for (let e = 0; e < 10; e++) {
    const before = await page.evaluate(() => window.zarniDesigner.designs);
    await page.fill(row(2, "lower"), String(9702 + 10 * e));
    await settled(page, before);
    frames.push(await page.evaluate(() => window.zarniDesigner.times));
}
frames.sort((a, b) => a.editToDrawnMs - b.editToDrawnMs);
const median = frames[frames.length >> 1];
console.log(`255-tap edit to drawn plots, median of ${frames.length}: ${median.editToDrawnMs.toFixed(1)} ms ` +
            `(design ${median.designMs.toFixed(1)}, response ${median.responseMs.toFixed(1)}, ` +
            `redraw ${median.drawMs.toFixed(1)}); a 60 Hz frame is 16.7 ms`);
await session.close();
