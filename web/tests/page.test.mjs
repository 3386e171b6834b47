// The designer page as a person uses it, in Chromium: designs typed and dragged, compared with
// the native library bit for bit; each export downloaded and checked; bad input refused; a long
// design that leaves the page responsive and can be stopped. Screenshots of each step are kept.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { artefacts, designCount, downloadOf, openBrowser, settled, shownDump, shownPlan } from "./browser.mjs";
import { dumpArgs, host, native, webBuild } from "./builds.mjs";

let session = null;

async function freshPage(t, hash = "") {
    if (session.skip) {
        t.skip(session.skip);
        return null;
    }
    const page = await session.browser.newPage({ viewport: { width: 1500, height: 1000 },
                                                 acceptDownloads: true });
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    page.errors = errors;
    await page.goto(session.url + hash);
    await settled(page, 0);
    return page;
}

const shot = (page, name) => page.screenshot({ path: path.join(artefacts, `${name}.png`) });

// The shown design equals the native library's design of the same fields.
async function assertNative(page) {
    const plan = await shownPlan(page);
    const expected = native("web/design_dump", dumpArgs(plan));
    const body = plan.figures ? expected.slice(expected.indexOf("\n") + 1) : expected;
    assert.equal(await shownDump(page), body);
    return plan;
}

async function type(page, selector, text) {
    const before = await designCount(page);
    await page.fill(selector, text);
    await settled(page, before);
}

const band = (i, col) => `#bands tbody tr:nth-child(${i + 1}) input[data-col="${col}"]`;
const bandMsg = (i) => `#bands tbody tr:nth-child(${i + 1}) td.msg`;

describe("the designer page in Chromium", () => {
    before(async () => {
        session = await openBrowser();
        if (session.skip) {
            console.log(`# skipped: ${session.skip}`);
        }
    });
    after(async () => session?.close?.());

    test("the design tables come out of the browser's WebAssembly as natively", async (t) => {
        if (session.skip) {
            t.skip(session.skip);
            return;
        }
        const page = await session.browser.newPage();
        await page.goto(session.url);
        const tables = [
            ["library_table_dump", "tests/library/library_table_dump"],
            ["design_table_dump", "tests/design/design_table_dump"],
            ["robust_table_dump", "tests/design/robust_table_dump"],
        ];
        for (const [program, nativePath] of tables) {
            const script = readFileSync(path.join(webBuild, "web", `${program}_browser.js`), "utf8");
            const printed = await page.evaluate((source) => new Promise((resolve) => {
                (0, eval)(source);  // defines createTableDump, as a script tag would
                const lines = [];
                createTableDump({ print: (line) => lines.push(line),
                                  postRun: [() => resolve(lines.join("\n") + "\n")] });
            }), script);
            assert.equal(printed, native(nativePath), program);
        }
        await page.close();
    });

    test("the default design, then two typed and one dragged, are the library's", async (t) => {
        const page = await freshPage(t);
        if (!page) return;
        assert.match(await page.textContent("#outcome"), /^Level and certified: the specified exchange, 10 iterations/);
        const plan = await assertNative(page);
        assert.equal(plan.taps, 75);
        const report = await page.$$eval("#report tbody tr", (rows) => rows.map((r) => r.innerText));
        assert.equal(report.length, 2);
        assert.match(report[0], /111\.6/);  // the stop band's attenuation, as the host reports it
        await shot(page, "1-default");

        // A low-pass typed in: more taps, other edges, the bands' gains swapped.
        await type(page, "#taps", "101");
        await type(page, band(0, "upper"), "4000");
        await type(page, band(0, "desired"), "1");
        await type(page, band(1, "lower"), "6000");
        await type(page, band(1, "desired"), "0");
        await type(page, band(1, "weight"), "10");
        assert.equal((await assertNative(page)).taps, 101);
        await shot(page, "2-typed-low-pass");

        // A Hilbert transformer through the robust exchange.
        await page.selectOption("#method", "2");
        await page.selectOption("#type", "2");
        await page.click("#bands tbody tr:nth-child(2) button");  // one band left
        await type(page, band(0, "lower"), "1000");
        await type(page, band(0, "upper"), "21000");
        await type(page, "#taps", "63");
        const hilbert = await assertNative(page);
        assert.deepEqual([hilbert.type, hilbert.method, hilbert.bands.length], [2, 2, 1]);
        assert.match(await page.textContent("#outcome"), /certified/);
        await shot(page, "3-typed-hilbert");
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test("an edge dragged on the plot moves in the table and redesigns", async (t) => {
        const page = await freshPage(t);
        if (!page) return;
        const box = await page.locator("#magnitude").boundingBox();
        const { from, to, y } = await page.evaluate(() => {
            const f = window.zarniDesigner.frame;
            const c = document.getElementById("magnitude");
            const scale = c.getBoundingClientRect().width / c.width;
            return { from: f.px(5000) * scale, to: f.px(6500) * scale, y: 100 * scale };
        });
        const before = await designCount(page);
        await page.mouse.move(box.x + from, box.y + y);
        await page.mouse.down();
        for (let step = 1; step <= 5; step++) {
            await page.mouse.move(box.x + from + ((to - from) * step) / 5, box.y + y);
        }
        await page.mouse.up();
        await settled(page, before);
        const edge = Number(await page.inputValue(band(0, "upper")));
        assert.ok(Math.abs(edge - 6500) < 100, `the edge went to ${edge}`);
        const plan = await assertNative(page);
        assert.equal(plan.bands[0].upper, edge);
        assert.ok(page.url().includes(encodeURIComponent(`"upper":"${edge}"`)));
        await shot(page, "4-dragged-edge");

        // A band added takes the upper part of the last: a band-stop filter, still the library's.
        const added = await designCount(page);
        await page.click("#add-band");
        await settled(page, added);
        const three = await assertNative(page);
        assert.equal(three.bands.length, 3);
        assert.deepEqual(three.bands.map((b) => b.desired), [0, 1, 0]);
        await page.close();
    });

    test("the shortest length for the figures is the library's search", async (t) => {
        const page = await freshPage(t);
        if (!page) return;
        await type(page, band(0, "upper"), "4410");
        await type(page, band(0, "desired"), "1");
        await type(page, band(1, "lower"), "5733");
        await type(page, band(1, "desired"), "0");
        const before = await designCount(page);
        await page.check("#shortest");
        await settled(page, before);
        await type(page, band(0, "figure"), "0.05");
        await type(page, band(1, "figure"), "75");
        const plan = await shownPlan(page);
        const expected = native("web/design_dump", dumpArgs(plan));
        assert.equal(await shownDump(page), expected.slice(expected.indexOf("\n") + 1));
        const taps = /taps (\d+)/.exec(expected)[1];
        assert.match(await page.textContent("#outcome"), new RegExp(`^Shortest length: length ${taps}`));
        await shot(page, "5-shortest-length");
        await page.close();
    });

    test("each export is downloaded and reads back as the design", async (t) => {
        const page = await freshPage(t);
        if (!page) return;
        const dir = mkdtempSync(path.join(tmpdir(), "zarni-page-"));
        const hex = (await downloadOf(page, '[data-export="hex"]')).toString();
        assert.equal(hex, host(["--quiet", "--print", "--format", "hex"]));
        const bits = hex.trim().split("\n").map((line) => BigInt(line));
        const double = (b) => new Float64Array(new BigUint64Array([b]).buffer)[0];
        const taps = bits.map(double);

        // The coefficient file: the plug-in's own bytes.
        const file = path.join(dir, "written.txt");
        host(["--quiet", `--write-file=${file}`]);
        const { readFileSync } = await import("node:fs");
        assert.deepEqual(await downloadOf(page, '[data-export="file"]'), readFileSync(file));

        // The C array compiled and run: every tap back to its bit pattern.
        const header = path.join(dir, "taps.h");
        writeFileSync(header, await downloadOf(page, '[data-export="c"]'));
        const program = path.join(dir, "print.c");
        writeFileSync(program, `#include <stdio.h>\n#include <string.h>\n#include "taps.h"\n` +
            "int main(void) { for (int i = 0; i < zarni_tap_count; i++) { unsigned long long b;" +
            " memcpy(&b, &zarni_taps[i], 8); printf(\"0x%016llx\\n\", b); } return 0; }\n");
        execFileSync("cc", ["-std=c99", "-Wall", "-Werror", "-o", path.join(dir, "print"), program]);
        assert.equal(execFileSync(path.join(dir, "print"), { encoding: "utf8" }), hex);

        // CSV and JSON read back exactly.
        const csv = (await downloadOf(page, '[data-export="csv"]')).toString().trim().split("\n");
        assert.equal(csv[0], "index,tap");
        assert.deepEqual(csv.slice(1).map((l) => Number(l.split(",")[1])), taps);
        const json = JSON.parse(await downloadOf(page, '[data-export="json"]'));
        assert.deepEqual([json.sampleRate, json.taps], [44100, taps]);

        // The WAV file: mono float32 at the rate, each tap rounded to the nearest float.
        const wav = await downloadOf(page, '[data-export="wav"]');
        assert.equal(wav.toString("latin1", 0, 4), "RIFF");
        assert.equal(wav.toString("latin1", 8, 12), "WAVE");
        assert.deepEqual([wav.readUInt16LE(20), wav.readUInt16LE(22), wav.readUInt32LE(24),
                          wav.readUInt16LE(34)], [3, 1, 44100, 32]);
        const data = wav.indexOf("data", 36, "latin1");
        assert.equal(wav.readUInt32LE(data + 4), 4 * taps.length);
        const samples = Array.from({ length: taps.length }, (_, i) => wav.readFloatLE(data + 8 + 4 * i));
        assert.deepEqual(samples, taps.map(Math.fround));

        // The plug-in's state: zarni-host loads it and holds these taps; updated, it designs them
        // again.
        const state = path.join(dir, "page.state");
        writeFileSync(state, await downloadOf(page, '[data-export="state"]'));
        assert.equal(host(["--quiet", "--load-state", state, "--no-update", "--print", "--format", "hex"]), hex);
        assert.equal(host(["--quiet", "--load-state", state, "--print", "--format", "hex"]), hex);

        // The design file imported into a fresh page gives the same design.
        const designFile = path.join(dir, "design.json");
        writeFileSync(designFile, await downloadOf(page, '[data-export="design"]'));
        await page.close();
        const other = await freshPage(t, "#design=" + encodeURIComponent(JSON.stringify({ taps: "9", bands: [{ lower: "0", upper: "22050", desired: "1", weight: "1" }] })));
        const before = await designCount(other);
        await other.setInputFiles("#import", designFile);
        await settled(other, before);
        assert.equal((await assertNative(other)).taps, 75);
        await shot(other, "6-design-imported");
        await other.close();
    });

    test("a state saved by the plug-in is imported and designed as the plug-in designed it", async (t) => {
        const page = await freshPage(t);
        if (!page) return;
        const dir = mkdtempSync(path.join(tmpdir(), "zarni-page-"));
        const state = path.join(dir, "host.state");
        const hostTaps = host(["--quiet", "--order", "101", "--bands", "3", "--edges",
                               "0,3000,5000,8000,10000,22050", "--desired", "0,1,0",
                               "--weights", "1,2,1", "--save-state", state, "--print",
                               "--format", "hex"]);
        const before = await designCount(page);
        await page.setInputFiles("#import", state);
        await settled(page, before);
        assert.equal(await page.inputValue("#taps"), "101");
        assert.equal(await page.inputValue(band(1, "weight")), "2");
        const shown = await downloadOf(page, '[data-export="hex"]');
        assert.equal(shown.toString(), hostTaps);
        await assertNative(page);
        await shot(page, "7-state-imported");

        // The address holds the whole design: opened as a link, it shows the same.
        const link = await page.getAttribute("#link", "href");
        const again = await session.browser.newPage();
        await again.goto(link);
        await settled(again, 0);
        assert.equal((await downloadOf(again, '[data-export="hex"]')).toString(), hostTaps);
        await again.close();
        await page.close();
    });

    test("bad values are refused beside their field with the library's words", async (t) => {
        const page = await freshPage(t);
        if (!page) return;
        const good = await shownDump(page);
        // Not a number: refused before the engine, the text kept as typed.
        await page.fill("#taps", "7x");
        await page.waitForFunction(() => document.getElementById("taps-msg").textContent !== "");
        assert.equal(await page.textContent("#taps-msg"), "not a number");
        assert.equal(await page.inputValue("#taps"), "7x");
        assert.match(await page.getAttribute("#magnitude", "class"), /stale/);

        const cases = [
            ["#taps", "0", "#taps-msg", "taps: must be at least 1"],
            [band(1, "upper"), "30000", bandMsg(1), "bands: band 2 ends above half the sample rate"],
            [band(0, "weight"), "-1", bandMsg(0), "weight: band 1's weight must be finite and above 0"],
            ["#rate", "-5", "#rate-msg", "sampleRate: "],
        ];
        for (const [field, text, msg, words] of cases) {
            await page.fill("#taps", "75");
            await page.fill(band(1, "upper"), "22050");
            await page.fill(band(0, "weight"), "1");
            await type(page, "#rate", "44100");
            await type(page, field, text);
            assert.ok((await page.textContent(msg)).startsWith(words),
                      `${field} = ${text}: ${await page.textContent(msg)}`);
            assert.equal(await page.inputValue(field), text);
            assert.match(await page.textContent("#outcome"), /^Refused: /);
            assert.match(await page.getAttribute("#magnitude", "class"), /stale/);
            // The last good design stays, and with it its report.
            assert.equal(await page.evaluate(() => window.zarniDesigner.lastGood.result.taps.length), 75);
        }
        await shot(page, "8-refused");
        // The exports wait for a design that ends.
        await page.click('[data-export="wav"]');
        assert.match(await page.textContent("#files-msg"), /^no design to export/);

        // A design the exchange fails shows why, and keeps the last good one greyed.
        await type(page, "#rate", "44100");
        assert.equal(await shownDump(page), good);
        await page.selectOption("#method", "1");
        await page.click("#settings summary");
        await page.fill("#density", "2");
        await page.click("#bands tbody tr:nth-child(2) button");
        await page.fill(band(0, "desired"), "1");
        await type(page, band(0, "upper"), "22050");
        await type(page, "#taps", "1");
        assert.match(await page.textContent("#outcome"), /^Failed \(the specified exchange\): S Error/);
        assert.match(await page.textContent("#hint"), /try another length.*the robust exchange/);
        assert.match(await page.getAttribute("#impulse", "class"), /stale/);
        assert.match(await page.getAttribute("#report", "class"), /stale/);
        await shot(page, "9-failed");
        await page.close();
    });

    test("a link of any shape builds the fields, shows its text as text and designs", async (t) => {
        const markup = '<img src=x onerror="window.injected=1">';
        const links = [
            // Rows that are no band, numbers for text, choices the lists do not hold.
            [{ type: "9", method: {}, taps: 75, shortest: "yes",
               bands: [null, 5, [1], { lower: 0, upper: 5000, desired: 1, weight: 1 },
                       { lower: "9000", upper: "22050", desired: "0", weight: "1" }] },
             2, /^Level and certified/],
            // Markup where the page shows text: the figures, unread by a design of a length.
            [{ type: markup, bands: [{ lower: "0", upper: "5000", desired: "1", weight: "1",
                                       figure: markup }] },
             1, /^Level and certified/],
            [{ bands: [] }, 0, /^Refused: bands: at least one band is needed/],
        ];
        for (const [fields, rows, outcome] of links) {
            const hash = `#design=${encodeURIComponent(JSON.stringify(fields))}`;
            const page = await freshPage(t, hash);
            if (!page) return;
            assert.deepEqual(page.errors, []);
            assert.equal(await page.locator("#bands tbody tr").count(), rows);
            assert.match(await page.textContent("#outcome"), outcome);
            assert.equal(await page.evaluate(() => document.querySelectorAll("img").length), 0);
            assert.equal(await page.evaluate(() => window.injected), undefined);
            if (fields.type === markup) {
                assert.equal(await page.inputValue('#bands input[data-col="figure"]'), markup);
            }
            if (rows === 0) {
                await page.click("#add-band");
                assert.equal(await page.locator("#bands tbody tr").count(), 1);
            }
            assert.deepEqual(page.errors, []);
            await page.close();
        }
    });

    test("a long design leaves the page responsive, and an edit or stop ends it", async (t) => {
        const page = await freshPage(t);
        if (!page) return;
        await page.fill(band(0, "desired"), "1");
        await page.fill(band(1, "desired"), "0");
        await page.fill(band(1, "lower"), "5020");
        const long = async (taps) => {
            await page.fill("#taps", taps);
            await page.waitForFunction(() => window.zarniDesigner.busy);
        };
        await long("8191");
        // The page's thread keeps answering while the worker designs.
        const gaps = await page.evaluate(() => new Promise((resolve) => {
            let last = performance.now(), worst = 0, frames = 0;
            const began = last;
            const tick = () => {
                const now = performance.now();
                worst = Math.max(worst, now - last);
                last = now;
                frames++;
                if (now - began < 1000) { requestAnimationFrame(tick); } else { resolve({ worst, frames }); }
            };
            requestAnimationFrame(tick);
        }));
        // A design on the page's thread would hold it for seconds; a busy machine delays a frame.
        assert.ok(gaps.worst < 1000 && gaps.frames >= 5, JSON.stringify(gaps));
        assert.equal(await page.evaluate(() => window.zarniDesigner.busy), true);
        // What the plots show meanwhile is the design before, greyed.
        assert.match(await page.getAttribute("#magnitude", "class"), /stale/);
        await shot(page, "10-long-design-running");
        const began = Date.now();
        await page.click("#stop");
        await page.waitForFunction(() => !window.zarniDesigner.busy, null, { timeout: 2000 });
        assert.match(await page.textContent("#outcome"), /^Stopped/);
        assert.ok(Date.now() - began < 2000);
        await shot(page, "11-long-design-stopped");
        // The design's file holds the fields of the taps it holds, not the length stopped.
        const saved = JSON.parse(await downloadOf(page, '[data-export="design"]'));
        assert.equal(saved.fields.taps, "75");
        assert.equal(saved.taps.length, 75);

        // An edit while it runs stops it and designs the edit's filter.
        await long("8189");
        await page.waitForTimeout(200);
        const before = await designCount(page);
        await page.fill("#taps", "75");
        await settled(page, before);
        assert.equal((await assertNative(page)).taps, 75);
        await page.close();
    });
});
