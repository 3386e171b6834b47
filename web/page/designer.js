// The designer page: the fields as typed, the design in a worker, the plots, the report, the
// files. A field that does not read as a number, or a design the library refuses, leaves the
// text as typed and says why beside it; the last good design stays on the plots, greyed.
import { readDesignUrl, writeDesignUrl } from "./design_url.js";
import { download } from "./exports.js";
import { drawImpulse, drawMagnitude, drawPhase, drawZoom } from "./plots.js";

// A design in flight for longer than this is stopped by the next edit; a quicker one finishes
// and the edit's design follows it, so that dragging an edge does not restart the worker on
// every move.
const kStopAfterMs = 50;
// A design in flight for longer than this greys the plots of the one before.
const kGreyAfterMs = 250;
// How close (pixels) the pointer must come to an edge to drag it.
const kGrabPixels = 8;

const defaults = {
    type: "0", method: "0", taps: "75", shortest: false, rate: "44100", density: "16",
    iterations: "50", phaseMode: "delay",
    bands: [
        { lower: "0", upper: "5000", desired: "0", weight: "1", figure: "80" },
        { lower: "9000", upper: "22050", desired: "1", weight: "1", figure: "0.1" },
    ],
};

const kBandColumns = ["lower", "upper", "desired", "weight", "figure"];
const kChoices = { type: ["0", "1", "2"], method: ["0", "1", "2"], phaseMode: ["delay", "phase"] };

// Fields from a link or a file as the page keeps them: text in the fields, a listed choice in
// the lists, bands as rows of text. A link is anyone's text: what it leaves out or holds in
// another shape keeps its default, so that the page still builds its fields.
function cleanFields(source) {
    const text = (v, otherwise) =>
        typeof v === "string" ? v : typeof v === "number" ? String(v) : otherwise;
    const clean = structuredClone(defaults);
    for (const key of ["taps", "rate", "density", "iterations"]) {
        clean[key] = text(source[key], clean[key]);
    }
    for (const [key, choices] of Object.entries(kChoices)) {
        const v = text(source[key], "");
        if (choices.includes(v)) {
            clean[key] = v;
        }
    }
    clean.shortest = source.shortest === true;
    clean.bands = source.bands
        .filter((b) => typeof b === "object" && b !== null && !Array.isArray(b))
        .map((b) => Object.fromEntries(kBandColumns.map((col) => [col, text(b[col], "")])));
    return clean;
}

const $ = (id) => document.getElementById(id);
const fromUrl = readDesignUrl();
let fields = fromUrl ? cleanFields(fromUrl) : structuredClone(defaults);

// ---- the engine's workers ----------------------------------------------------------------

class EngineWorker {
    constructor(module) {
        this.module = module;
        this.nextId = 1;
        this.waiting = new Map();
        this.start();
    }
    start() {
        this.worker = new Worker("designer_worker.js");
        this.worker.postMessage({ kind: "module", module: this.module });
        this.worker.onmessage = (e) => {
            const done = this.waiting.get(e.data.id);
            if (done) {
                this.waiting.delete(e.data.id);
                done(e.data);
            }
        };
        // A worker that breaks (out of memory, say) answers all it was asked, and is replaced.
        this.worker.onerror = (e) => {
            e.preventDefault();
            this.end({ kind: "broken", message: e.message || "the engine's worker stopped" });
        };
    }
    end(reply) {
        this.worker.terminate();
        for (const done of this.waiting.values()) {
            done(reply);
        }
        this.waiting.clear();
        this.start();
    }
    ask(message) {
        const id = this.nextId++;
        return new Promise((resolve) => {
            this.waiting.set(id, resolve);
            this.worker.postMessage({ ...message, id });
        });
    }
    // The stop request: the worker's memory is its own, so the design in flight ends with it.
    stop() {
        this.end({ kind: "stopped" });
    }
}

let designer = null;  // runs designs, stopped by edits
let files = null;     // formats files, never stopped
let inFlight = null;  // {plan, began}
let queued = null;    // {plan, typed} of the newest edit while one is in flight

// ---- the page's state ----------------------------------------------------------------------

const page = {
    lastGood: null,  // {plan, typed, designed, result, search, curves}
    current: null,   // the answer to the fields as they are, null while designing or refused
    stale: true,
    frame: null,
    busy: false,
    designs: 0,      // designs answered, for tests
};
window.zarniDesigner = page;

function number(text) {
    const t = String(text).trim();
    return t === "" ? NaN : Number(t);
}

// The fields as a design for the library, or the refusals of the fields that are no number.
function readFields() {
    const refusals = [];
    const numeric = (text, where, whole) => {
        const v = number(text);
        if (!Number.isFinite(v)) {
            refusals.push({ where, text: "not a number" });
        } else if (whole && !Number.isInteger(v)) {
            refusals.push({ where, text: "must be a whole number" });
        }
        return v;
    };
    const plan = {
        type: Number(fields.type),
        method: Number(fields.method),
        sampleRate: numeric(fields.rate, { id: "rate" }),
        gridDensity: numeric(fields.density, { id: "density" }, true),
        maxIterations: numeric(fields.iterations, { id: "iterations" }, true),
        taps: fields.shortest ? 0 : numeric(fields.taps, { id: "taps" }, true),
        bands: fields.bands.map((b, i) => ({
            lower: numeric(b.lower, { band: i, col: "lower" }),
            upper: numeric(b.upper, { band: i, col: "upper" }),
            desired: numeric(b.desired, { band: i, col: "desired" }),
            weight: fields.shortest ? 1 : numeric(b.weight, { band: i, col: "weight" }),
        })),
    };
    if (fields.shortest) {
        plan.figures = fields.bands.map((b, i) => numeric(b.figure, { band: i, col: "figure" }));
    }
    return { plan, refusals };
}

// Where a refusal of the library belongs: the field it names, or the band its rule names.
function placeOf(refused) {
    const ids = { taps: "taps", sampleRate: "rate", gridDensity: "density",
                  maxIterations: "iterations", longest: "taps" };
    if (ids[refused.field]) {
        return { id: ids[refused.field] };
    }
    const band = /band (\d+)/.exec(refused.rule);
    if (band) {
        const cols = { desired: "desired", weight: "weight", figuresDb: "figure" };
        let col = cols[refused.field] ?? "lower";
        if (refused.field === "bands" && /ends above|lower edge below/.test(refused.rule)) {
            col = "upper";
        }
        return { band: Number(band[1]) - 1, col };
    }
    if (refused.field === "figuresDb") {
        return { id: "taps" };
    }
    return { id: "design" };
}

// ---- drawing -------------------------------------------------------------------------------

function bandsHz(plan) {
    return plan.bands.filter((b) => Number.isFinite(b.lower) && Number.isFinite(b.upper));
}

function showRefusals(list) {
    document.querySelectorAll(".msg").forEach((m) => { m.textContent = ""; });
    document.querySelectorAll("input.refused").forEach((i) => i.classList.remove("refused"));
    for (const r of list) {
        const where = r.where;
        if (where.id) {
            $(`${where.id}-msg`).textContent = r.text;
            $(where.id)?.classList.add("refused");
        } else {
            const row = $("bands").tBodies[0].rows[where.band];
            if (row) {
                const msg = row.querySelector(".msg");
                msg.textContent = msg.textContent ? `${msg.textContent}; ${r.text}` : r.text;
                row.querySelector(`input[data-col="${where.col}"]`)?.classList.add("refused");
            }
        }
    }
}

function drawAll() {
    const good = page.lastGood;
    const { plan } = readFields();
    const rate = good ? good.plan.sampleRate : Number.isFinite(plan.sampleRate) ? plan.sampleRate : 1;
    const view = good
        ? { curves: good.curves, bands: good.designed.bands, report: good.result.bands, rate,
            figures: good.plan.figures, taps: good.result.taps }
        : { curves: null, bands: bandsHz(plan), report: null, rate, taps: null };
    page.frame = drawMagnitude($("magnitude"), view);
    drawZoom($("zoom"), view);
    drawPhase($("phase"), view, fields.phaseMode);
    drawImpulse($("impulse"), view);
    for (const id of ["magnitude", "zoom", "phase", "impulse", "report"]) {
        $(id).classList.toggle("stale", page.stale);
    }
}

const kPaths = { 1: "the specified exchange", 2: "the robust exchange" };

function outcomeWords(result) {
    const path = result.fellBack ? "the robust exchange (the specified one did not end level)"
                                 : kPaths[result.path];
    const runs = `${result.iterations} iteration${result.iterations === 1 ? "" : "s"}`;
    switch (result.outcome) {
        case 0:
            return `Level and certified: ${path}, ${runs}; the largest weighted error on the bands, peaks between grid points included, stays within 5 % of the level it alternates at.`;
        case 1:
            return `Not level within ${runs} (${path}): ${result.text}`;
        case 2:
            return `Level but not certified (${path}, ${runs}): the taps fail their certificate. ${result.text}`;
        case 4:
            return `Stopped after ${runs} (${path}): not equiripple. ${result.text}`;
        default:
            return `Failed (${path}): ${result.text}`;
    }
}

function fmt(v, digits = 4) {
    return Number.isFinite(v) ? (+v.toPrecision(digits)).toString() : "–";
}

function showReport(result) {
    const body = $("report").tBodies[0];
    body.replaceChildren();
    result.bands.forEach((b, i) => {
        const row = body.insertRow();
        const cells = [String(i + 1), `${fmt(b.lower, 6)}–${fmt(b.upper, 6)}`, fmt(b.weight),
                       b.passBand ? fmt(b.rippleDb) : "", b.passBand ? "" : fmt(b.attenuationDb),
                       fmt(b.largestDeviation), fmt(b.worstFrequency, 6)];
        for (const c of cells) {
            row.insertCell().textContent = c;
        }
    });
}

// The host's hints name its options; the page names its fields.
const kFieldOfOption = [
    [/--order auto with --ripple/g, "the shortest length for the figures"],
    [/--method robust/g, "the robust exchange"],
    [/--order/g, "length"],
    [/--density/g, "grid density"],
    [/--ripple/g, "figures"],
];

function setOutcome(text, kind, hint = "") {
    $("outcome").textContent = text;
    $("outcome").className = kind;
    $("hint").textContent = kFieldOfOption.reduce((h, [option, field]) => h.replace(option, field), hint);
}

// ---- designing -----------------------------------------------------------------------------

function edit() {
    $("link").href = writeDesignUrl(fields);
    const { plan, refusals } = readFields();
    showRefusals(refusals);
    if (refusals.length > 0) {
        page.stale = true;
        page.current = null;
        setOutcome("Not designed: a field is not a number.", "failed");
        drawAll();
        return;
    }
    request(plan, structuredClone(fields));
}

// typed: the fields as they were when the plan was read from them, kept with its design.
function request(plan, typed) {
    if (inFlight) {
        if (performance.now() - inFlight.began > kStopAfterMs) {
            designer.stop();  // answers the one in flight with "stopped"
        } else {
            queued = { plan, typed };
            return;
        }
    }
    const flight = { plan, began: performance.now() };
    inFlight = flight;
    page.busy = true;
    $("stop").disabled = false;
    setOutcome("Designing…", "running");
    // A design that takes its time greys what the plots show: the design of other fields.
    setTimeout(() => {
        if (inFlight === flight) {
            page.stale = true;
            drawAll();
        }
    }, kGreyAfterMs);
    designer.ask({ kind: "design", plan }).then((reply) => answered(plan, typed, reply));
}

function answered(plan, typed, reply) {
    const began = inFlight?.began ?? performance.now();
    inFlight = null;
    if (queued) {
        const next = queued;
        queued = null;
        request(next.plan, next.typed);
        return;
    }
    page.busy = false;
    $("stop").disabled = true;
    if (reply.kind === "broken") {
        page.stale = true;
        page.current = null;
        setOutcome(`The engine broke off: ${reply.message}`, "failed",
                   "The plots show the last design that ended.");
        drawAll();
        return;
    }
    if (reply.kind === "stopped") {
        page.stale = true;
        setOutcome("Stopped: the design was stopped before it ended.", "failed",
                   "The plots show the last design that ended.");
        drawAll();
        return;
    }
    page.designs++;
    const answer = reply.answer;
    if (answer.refused) {
        page.stale = true;
        page.current = null;
        showRefusals([{ where: placeOf(answer.refused), text: answer.refused.text }]);
        setOutcome(`Refused: ${answer.refused.text}`, "failed",
                   page.lastGood ? "The plots show the last good design." : "");
        drawAll();
        return;
    }
    const result = answer.result;
    showRefusals([]);
    if (result.outcome === 3 || result.taps.length === 0) {
        page.stale = true;
        page.current = null;
        setOutcome(outcomeWords(result), "failed", result.hint || "The plots show the last good design.");
        drawAll();
        return;
    }
    const designed = structuredClone(plan);
    if (answer.search) {
        designed.taps = answer.search.taps;
        designed.bands.forEach((b, i) => { b.weight = answer.search.weights[i]; });
    }
    page.lastGood = { plan, typed, designed, result, search: answer.search, curves: reply.curves };
    page.current = page.lastGood;
    page.stale = false;
    showReport(result);
    let words = outcomeWords(result);
    if (answer.search) {
        words = `${answer.search.met ? "Shortest length" : "No length met the figures"}: ${answer.search.explanation}. ${words}`;
    }
    setOutcome(words, result.outcome === 0 ? "" : "doubtful", result.hint);
    const drawing = performance.now();
    drawAll();
    const now = performance.now();
    // From the edit to the drawn plots: what a 60 Hz frame has to hold while an edge is dragged.
    page.times = { designMs: reply.designMs, responseMs: reply.responseMs, drawMs: now - drawing,
                   editToDrawnMs: now - began };
    $("timing").textContent = `designed in ${reply.designMs.toFixed(1)} ms, drawn ` +
        `${(now - began).toFixed(1)} ms after the edit`;
}

// ---- the fields ----------------------------------------------------------------------------

function bandRow(i) {
    const row = document.createElement("tr");
    row.className = "band";
    row.insertCell().textContent = String(i + 1);
    for (const col of kBandColumns) {
        const input = document.createElement("input");
        input.dataset.col = col;
        input.inputMode = "decimal";
        input.value = fields.bands[i][col] ?? "";
        input.addEventListener("input", () => {
            fields.bands[i][col] = input.value;
            edit();
        });
        row.insertCell().append(input);
    }
    const remove = document.createElement("button");
    remove.type = "button";
    remove.textContent = "remove";
    remove.disabled = fields.bands.length <= 1;
    remove.addEventListener("click", () => {
        fields.bands.splice(i, 1);
        buildBands();
        edit();
    });
    row.insertCell().append(remove);
    const msg = row.insertCell();
    msg.className = "msg";
    return row;
}

function buildBands() {
    const body = $("bands").tBodies[0];
    body.replaceChildren(...fields.bands.map((_, i) => bandRow(i)));
    syncModes();
}

function syncModes() {
    $("taps").disabled = fields.shortest;
    document.querySelectorAll('input[data-col="weight"]').forEach((w) => { w.disabled = fields.shortest; });
    document.querySelectorAll('input[data-col="figure"]').forEach((f) => { f.disabled = !fields.shortest; });
}

function fillFields() {
    $("type").value = fields.type;
    $("method").value = fields.method;
    $("taps").value = fields.taps;
    $("shortest").checked = !!fields.shortest;
    $("rate").value = fields.rate;
    $("density").value = fields.density;
    $("iterations").value = fields.iterations;
    $("phase-mode").value = fields.phaseMode ?? "delay";
    buildBands();
}

function bindFields() {
    const simple = { type: "type", method: "method", taps: "taps", rate: "rate",
                     density: "density", iterations: "iterations" };
    for (const [id, key] of Object.entries(simple)) {
        $(id).addEventListener("input", () => { fields[key] = $(id).value; edit(); });
    }
    $("shortest").addEventListener("change", () => {
        fields.shortest = $("shortest").checked;
        syncModes();
        edit();
    });
    $("phase-mode").addEventListener("change", () => {
        fields.phaseMode = $("phase-mode").value;
        writeDesignUrl(fields);
        drawAll();
    });
    // A new band takes the upper part of the last one, a transition band between them.
    $("add-band").addEventListener("click", () => {
        if (fields.bands.length === 0) {
            fields.bands.push(structuredClone(defaults.bands[0]));
            buildBands();
            edit();
            return;
        }
        const last = fields.bands[fields.bands.length - 1];
        const lower = number(last.lower), upper = number(last.upper);
        const round = (v) => String(+v.toPrecision(6));
        const band = { lower: "", upper: last.upper, desired: last.desired === "0" ? "1" : "0",
                       weight: "1", figure: last.desired === "0" ? "0.1" : "60" };
        if (Number.isFinite(lower) && Number.isFinite(upper) && upper > lower) {
            last.upper = round(lower + 0.45 * (upper - lower));
            band.lower = round(lower + 0.55 * (upper - lower));
        }
        fields.bands.push(band);
        buildBands();
        edit();
    });
    $("stop").addEventListener("click", () => {
        if (inFlight) {
            queued = null;
            designer.stop();
        }
    });
}

// ---- dragging an edge on the magnitude plot ------------------------------------------------

function bindDrag() {
    const canvas = $("magnitude");
    let dragging = null;
    const pointerX = (e) => {
        const box = canvas.getBoundingClientRect();
        return ((e.clientX - box.left) / box.width) * canvas.width;
    };
    const nearest = (px) => {
        if (!page.frame) { return null; }
        let best = null;
        fields.bands.forEach((b, i) => {
            for (const col of ["lower", "upper"]) {
                const d = Math.abs(page.frame.px(number(b[col])) - px);
                if (d <= kGrabPixels && (!best || d < best.d)) { best = { band: i, col, d }; }
            }
        });
        return best;
    };
    canvas.addEventListener("pointerdown", (e) => {
        dragging = nearest(pointerX(e));
        if (dragging) { canvas.setPointerCapture(e.pointerId); }
    });
    canvas.addEventListener("pointermove", (e) => {
        const px = pointerX(e);
        if (!dragging) {
            canvas.style.cursor = nearest(px) ? "ew-resize" : "default";
            return;
        }
        const rate = number(fields.rate);
        const hz = Math.min(Math.max(page.frame.x(px), 0), rate / 2);
        const step = rate >= 100 ? 1 : rate / 1e5;
        const text = String(+(Math.round(hz / step) * step).toPrecision(12));
        fields.bands[dragging.band][dragging.col] = text;
        const input = $("bands").tBodies[0].rows[dragging.band]
            .querySelector(`input[data-col="${dragging.col}"]`);
        input.value = text;
        edit();
    });
    const end = () => { dragging = null; };
    canvas.addEventListener("pointerup", end);
    canvas.addEventListener("pointercancel", end);
}

// ---- files -------------------------------------------------------------------------------

async function exportAs(format) {
    $("files-msg").textContent = "";
    const good = page.current;
    if (!good) {
        $("files-msg").textContent = "no design to export: the fields do not describe a finished design";
        return;
    }
    const taps = good.result.taps;
    const rate = good.plan.sampleRate;
    if (format === "design") {
        download(format, JSON.stringify({ zarniDesign: 1, fields: good.typed, taps: Array.from(taps) },
                                        null, 1));
        return;
    }
    const reply = await files.ask({ kind: "file", format, taps, result: good.result, sampleRate: rate,
                                    plan: good.designed, status: good.result.text });
    const out = reply.out ?? { refused: { text: reply.message } };
    if (out.refused) {
        $("files-msg").textContent = out.refused.text;
        return;
    }
    download(format, out.bytes ?? out.text);
}

const kTypeOfState = { 1: "0", 2: "1", 3: "2" };

async function importFile(file) {
    $("files-msg").textContent = "";
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes[0] === 0x7b) {  // "{": a design of this page
        try {
            const doc = JSON.parse(new TextDecoder().decode(bytes));
            if (!doc.fields || !Array.isArray(doc.fields.bands)) {
                throw new Error("no design");
            }
            fields = cleanFields(doc.fields);
        } catch {
            $("files-msg").textContent = "the file is no design of this page (a JSON file with its fields)";
            return;
        }
    } else {
        const rate = number(fields.rate);
        const reply = await files.ask({ kind: "file", format: "read-state", bytes,
                                        sampleRate: Number.isFinite(rate) ? rate : 44100 });
        const state = reply.out?.design;
        if (!state) {
            $("files-msg").textContent = "the file is no plug-in state: too short for its fields and taps";
            return;
        }
        fields = {
            ...fields, type: kTypeOfState[state.filterType] ?? "0", taps: String(state.taps),
            shortest: false, density: String(state.gridDensity),
            bands: state.bands.map((b) => ({ lower: String(b.lower), upper: String(b.upper),
                                             desired: String(b.desired), weight: String(b.weight),
                                             figure: "" })),
        };
        if (state.filterType === 2) {
            $("files-msg").textContent = "the plug-in's differentiator keeps its desired value constant; the page designs the true one";
        }
    }
    fillFields();
    edit();
}

function bindFiles() {
    document.querySelectorAll("[data-export]").forEach((b) => {
        b.addEventListener("click", () => exportAs(b.dataset.export));
    });
    $("import").addEventListener("change", () => {
        const file = $("import").files[0];
        if (file) { importFile(file).finally(() => { $("import").value = ""; }); }
    });
}

// ---- start ---------------------------------------------------------------------------------

async function start() {
    fillFields();
    bindFields();
    bindDrag();
    bindFiles();
    drawAll();
    setOutcome("Loading the engine…", "running");
    let module;
    try {
        module = await WebAssembly.compile(await (await fetch("zarni_engine.wasm")).arrayBuffer());
    } catch (e) {
        setOutcome(`The engine did not load: ${e.message}`, "failed");
        return;
    }
    designer = new EngineWorker(module);
    files = new EngineWorker(module);
    edit();
}

start();
