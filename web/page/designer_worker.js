// Runs the engine off the page's thread. The page sends the compiled module once, then one
// design at a time; it stops a design in flight by ending this worker and starting another.
"use strict";

importScripts("zarni_engine.js");

// Points of the response from 0 to half the sample rate.
const kResponsePoints = 1024;
// Taps between two exact evaluations of the rotating phasor.
const kRestart = 64;

let engine = null;
const waiting = [];

// The frequency response of the taps: magnitude in dB, phase in degrees and group delay in
// samples at kResponsePoints frequencies.
function response(taps, sampleRate) {
    const n = taps.length;
    const freqs = new Float64Array(kResponsePoints);
    const magDb = new Float64Array(kResponsePoints);
    const phase = new Float64Array(kResponsePoints);
    const delay = new Float64Array(kResponsePoints);
    for (let i = 0; i < kResponsePoints; i++) {
        const f = (0.5 * i) / (kResponsePoints - 1);
        const w = 2 * Math.PI * f;
        // e^(-jwk) by rotation from k = 0, restarted from the cosine every kRestart taps so the
        // rounding of the products stays far below what a plot shows.
        const stepC = Math.cos(w), stepS = Math.sin(w);
        let re = 0, im = 0, dre = 0, dim = 0, c = 1, s = 0;
        for (let k = 0; k < n; k++) {
            if (k % kRestart === 0) {
                c = Math.cos(w * k);
                s = Math.sin(w * k);
            }
            re += taps[k] * c;
            im -= taps[k] * s;
            dre += k * taps[k] * c;
            dim -= k * taps[k] * s;
            const next = c * stepC - s * stepS;
            s = s * stepC + c * stepS;
            c = next;
        }
        const power = re * re + im * im;
        freqs[i] = f * sampleRate;
        magDb[i] = power > 0 ? 10 * Math.log10(power) : -400;
        phase[i] = (Math.atan2(im, re) * 180) / Math.PI;
        // tau = Re(sum k h e^-jwk / H): undefined at a zero of the response.
        delay[i] = power > 1e-300 ? (dre * re + dim * im) / power : NaN;
    }
    return { freqs, magDb, phase, delay };
}

function run(message) {
    const began = performance.now();
    const answer = engine.design(message.plan);
    const designMs = performance.now() - began;
    let curves = null;
    if (answer.result && answer.result.taps.length > 0) {
        curves = response(answer.result.taps, message.plan.sampleRate);
    }
    const responseMs = performance.now() - began - designMs;
    postMessage({ id: message.id, kind: "designed", answer, curves, designMs, responseMs });
}

function text(message) {
    const m = message;
    let out;
    if (m.format === "wav") {
        out = engine.wavBytes(m.taps, m.sampleRate);
    } else if (m.format === "state") {
        out = engine.stateBytes(m.plan, m.taps, m.status);
    } else if (m.format === "read-state") {
        out = { design: engine.readState(m.bytes, m.sampleRate) };
    } else {
        const t = engine.tapText(m.result, m.format, m.sampleRate);
        out = typeof t === "string" ? { text: t } : t;
    }
    postMessage({ id: m.id, kind: "file", out });
}

onmessage = (event) => {
    const message = event.data;
    if (message.kind === "module") {
        createZarniEngine({
            instantiateWasm(imports, done) {
                WebAssembly.instantiate(message.module, imports).then((instance) =>
                    done(instance, message.module));
                return {};
            },
        }).then((ready) => {
            engine = ready;
            postMessage({ kind: "ready" });
            while (waiting.length > 0) {
                onmessage({ data: waiting.shift() });
            }
        });
        return;
    }
    if (engine === null) {
        waiting.push(message);
        return;
    }
    // Whatever goes wrong is answered, so the page never waits for a reply that will not come.
    try {
        if (message.kind === "design") {
            run(message);
        } else {
            text(message);
        }
    } catch (e) {
        const refused = { field: "design", rule: String(e), text: `design: ${e}` };
        postMessage({ id: message.id, kind: message.kind === "design" ? "designed" : "file",
                      answer: { refused }, out: { refused }, designMs: 0 });
    }
};
