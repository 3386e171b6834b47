// Where the tests find the two builds, and how they run their programs.
import { execFileSync } from "node:child_process";
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const nativeBuild = process.env.ZARNI_NATIVE_BUILD ?? path.join(root, "build");
export const webBuild = process.env.ZARNI_WEB_BUILD ?? path.join(root, "build-web");
export const site = path.join(webBuild, "site");

const big = { maxBuffer: 256 << 20, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] };

// The program's stdout; a refusal's exit status 2 is an answer too.
function output(file, args, options = {}) {
    try {
        return execFileSync(file, args, { ...big, ...options });
    } catch (e) {
        if (e.status === 2 && e.stdout) {
            return e.stdout;
        }
        throw e;
    }
}

export const native = (program, args = []) => output(path.join(nativeBuild, program), args);

// A WebAssembly program under node, its stdout written to a file: node writes to a pipe
// asynchronously and the program's exit would cut what is still on its way.
export function wasm(program, args = []) {
    const dir = mkdtempSync(path.join(tmpdir(), "zarni-wasm-"));
    const file = path.join(dir, "stdout");
    const fd = openSync(file, "w");
    try {
        execFileSync(process.execPath, [path.join(webBuild, "web", `${program}.js`), ...args],
                     { stdio: ["ignore", fd, "pipe"] });
    } catch (e) {
        if (e.status !== 2) {
            throw e;
        }
    } finally {
        closeSync(fd);
    }
    const text = readFileSync(file, "utf8");
    rmSync(dir, { recursive: true });
    return text;
}
export const host = (args, options) => output(path.join(nativeBuild, "zarni-host"), args, options);

// The page's engine under node, its module handed over as bytes.
export async function engine() {
    const create = createRequire(import.meta.url)(path.join(site, "zarni_engine.js"));
    return create({ wasmBinary: readFileSync(path.join(site, "zarni_engine.wasm")) });
}

// The 16 hexadecimal digits of a double's bit pattern, as the dump programs print them.
export function hex(value) {
    const view = new DataView(new ArrayBuffer(8));
    view.setFloat64(0, value);
    return view.getBigUint64(0).toString(16).padStart(16, "0");
}

// A design_dump argument list for a page design.
export function dumpArgs(plan) {
    const types = ["bandpass", "differentiator", "hilbert"];
    const methods = ["auto", "specified", "robust"];
    const args = ["--method", methods[plan.method ?? 0]];
    if (plan.figures) {
        args.push("--figures", plan.figures.join(","));
    }
    args.push(types[plan.type], String(plan.taps), String(plan.sampleRate));
    for (const b of plan.bands) {
        args.push([b.lower, b.upper, b.desired, b.weight].join(","));
    }
    return args;
}

// The engine's result in design_dump's words.
export function dumpText(result) {
    const lines = [
        `path ${result.path} outcome ${result.outcome} fell back ${result.fellBack ? 1 : 0} ` +
            `iterations ${result.iterations} |delta| ${hex(result.deviation)} ` +
            `error ${hex(result.largestWeightedError)} ${result.text}`,
    ];
    for (const b of result.bands) {
        lines.push(
            `band ${hex(b.lower)} ${hex(b.upper)} ripple ${hex(b.rippleDb)} ` +
                `attenuation ${hex(b.attenuationDb)} deviation ${hex(b.largestDeviation)} ` +
                `worst ${hex(b.worstFrequency)}`,
        );
    }
    for (const t of result.taps) {
        lines.push(hex(t));
    }
    return lines.join("\n") + "\n";
}
