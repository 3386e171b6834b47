// The page served from a local static server and driven in the machine's Chromium.
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync } from "node:fs";
import path from "node:path";

import { chromium } from "playwright-core";

import { site, webBuild } from "./builds.mjs";

export const artefacts = process.env.ZARNI_WEB_ARTEFACTS ?? path.join(webBuild, "page-test");

// The browser named by ZARNI_CHROMIUM, else chromium on PATH; null when there is none.
function chromiumPath() {
    if (process.env.ZARNI_CHROMIUM) {
        return process.env.ZARNI_CHROMIUM;
    }
    for (const name of ["chromium", "chromium-browser"]) {
        try {
            return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
        } catch {
            // not this one
        }
    }
    return null;
}

// python3's static server on a port of its own choosing, with the address it serves.
function serve() {
    return new Promise((resolve, reject) => {
        const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                         "--directory", site], { stdio: ["ignore", "pipe", "pipe"] });
        server.stdout.on("data", (chunk) => {
            const port = /port (\d+)/.exec(chunk.toString());
            if (port) {
                resolve({ server, url: `http://127.0.0.1:${port[1]}/` });
            }
        });
        server.on("error", reject);
        server.on("exit", (code) => reject(new Error(`the static server ended (${code})`)));
    });
}

// {browser, url, close} or {skip: reason} where Chromium cannot start.
export async function openBrowser() {
    const executablePath = chromiumPath();
    if (!executablePath) {
        return { skip: "no Chromium: neither ZARNI_CHROMIUM nor chromium on PATH" };
    }
    let browser;
    try {
        browser = await chromium.launch({
            executablePath,
            args: ["--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync"],
        });
    } catch (e) {
        return { skip: `Chromium (${executablePath}) does not start: ${e.message.split("\n")[0]}` };
    }
    const { server, url } = await serve();
    mkdirSync(artefacts, { recursive: true });
    return {
        browser, url,
        close: async () => {
            await browser.close();
            server.kill();
        },
    };
}

// Waits until the page answered more designs than before and none is in flight.
export async function settled(page, before) {
    await page.waitForFunction(
        (n) => window.zarniDesigner.designs > n && !window.zarniDesigner.busy, before,
        { timeout: 60000 });
}

export const designCount = (page) => page.evaluate(() => window.zarniDesigner.designs);

// The shown design in design_dump's words, its bit patterns read in the page.
export function shownDump(page) {
    return page.evaluate(() => {
        const hex = (v) => {
            const view = new DataView(new ArrayBuffer(8));
            view.setFloat64(0, v);
            return view.getBigUint64(0).toString(16).padStart(16, "0");
        };
        const r = window.zarniDesigner.current.result;
        const lines = [`path ${r.path} outcome ${r.outcome} fell back ${r.fellBack ? 1 : 0} ` +
                       `iterations ${r.iterations} |delta| ${hex(r.deviation)} ` +
                       `error ${hex(r.largestWeightedError)} ${r.text}`];
        for (const b of r.bands) {
            lines.push(`band ${hex(b.lower)} ${hex(b.upper)} ripple ${hex(b.rippleDb)} ` +
                       `attenuation ${hex(b.attenuationDb)} deviation ${hex(b.largestDeviation)} ` +
                       `worst ${hex(b.worstFrequency)}`);
        }
        for (const t of r.taps) {
            lines.push(hex(t));
        }
        return lines.join("\n") + "\n";
    });
}

// The design the page's fields describe, as the page handed it to the engine.
export const shownPlan = (page) => page.evaluate(() => window.zarniDesigner.current.plan);

// A download started by clicking selector: its bytes.
export async function downloadOf(page, selector) {
    const [download] = await Promise.all([page.waitForEvent("download"), page.click(selector)]);
    const { readFileSync } = await import("node:fs");
    return readFileSync(await download.path());
}
