// The response plots on plain canvases: magnitude with the band masks, the pass bands zoomed,
// group delay or phase, and the impulse response.

const kMargin = { left: 58, right: 12, top: 14, bottom: 28 };
const kFloorDb = -160;
const colours = { grid: "#e3e6ec", axis: "#5d6d7e", curve: "#1f5fbf", pass: "rgba(46, 160, 67, 0.10)",
                  stop: "rgba(192, 57, 43, 0.08)", mask: "#c0392b", edge: "#7d3c98" };

// Tick values from lo to hi, about count of them at 1, 2 or 5 times a power of ten.
function ticks(lo, hi, count) {
    const span = hi - lo;
    if (!(span > 0)) {
        return [lo];
    }
    const raw = span / count;
    const power = 10 ** Math.floor(Math.log10(raw));
    const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
    const out = [];
    for (let v = Math.ceil(lo / step) * step; v <= hi + step * 1e-9; v += step) {
        out.push(Math.abs(v) < step * 1e-9 ? 0 : v);
    }
    return out;
}

function label(v) {
    const a = Math.abs(v);
    if (a >= 1000) {
        return `${+(v / 1000).toPrecision(4)}k`;
    }
    return `${+v.toPrecision(4)}`;
}

// A plot area: the canvas's scales from data to pixels.
export class Frame {
    constructor(canvas, x0, x1, y0, y1) {
        this.canvas = canvas;
        this.ctx = canvas.getContext("2d");
        this.x0 = x0; this.x1 = x1; this.y0 = y0; this.y1 = y1;
        this.width = canvas.width - kMargin.left - kMargin.right;
        this.height = canvas.height - kMargin.top - kMargin.bottom;
    }
    px(x) { return kMargin.left + ((x - this.x0) / (this.x1 - this.x0)) * this.width; }
    py(y) { return kMargin.top + ((this.y1 - y) / (this.y1 - this.y0)) * this.height; }
    // The data x of a pixel column.
    x(px) { return this.x0 + ((px - kMargin.left) / this.width) * (this.x1 - this.x0); }

    axes(yLabel) {
        const c = this.ctx;
        c.clearRect(0, 0, this.canvas.width, this.canvas.height);
        c.font = "11px system-ui, sans-serif";
        c.strokeStyle = colours.grid;
        c.fillStyle = colours.axis;
        c.lineWidth = 1;
        for (const t of ticks(this.x0, this.x1, 10)) {
            c.beginPath(); c.moveTo(this.px(t), kMargin.top); c.lineTo(this.px(t), kMargin.top + this.height); c.stroke();
            c.textAlign = "center";
            c.fillText(label(t), this.px(t), this.canvas.height - 10);
        }
        for (const t of ticks(this.y0, this.y1, 6)) {
            c.beginPath(); c.moveTo(kMargin.left, this.py(t)); c.lineTo(kMargin.left + this.width, this.py(t)); c.stroke();
            c.textAlign = "right";
            c.fillText(label(t), kMargin.left - 6, this.py(t) + 4);
        }
        c.save();
        c.translate(12, kMargin.top + this.height / 2);
        c.rotate(-Math.PI / 2);
        c.textAlign = "center";
        c.fillText(yLabel, 0, 0);
        c.restore();
        c.strokeStyle = colours.axis;
        c.strokeRect(kMargin.left, kMargin.top, this.width, this.height);
    }

    // The curve through (xs[i], ys[i]) where keep(i), clipped to the frame.
    curve(xs, ys, keep = () => true, colour = colours.curve) {
        const c = this.ctx;
        c.save();
        c.beginPath();
        c.rect(kMargin.left, kMargin.top, this.width, this.height);
        c.clip();
        c.strokeStyle = colour;
        c.lineWidth = 1.4;
        c.beginPath();
        let pen = false;
        for (let i = 0; i < xs.length; i++) {
            const y = ys[i];
            if (!keep(i) || !Number.isFinite(y)) {
                pen = false;
                continue;
            }
            const py = this.py(Math.max(y, this.y0 - (this.y1 - this.y0)));
            if (pen) { c.lineTo(this.px(xs[i]), py); } else { c.moveTo(this.px(xs[i]), py); }
            pen = true;
        }
        c.stroke();
        c.restore();
    }

    span(from, to, fill) {
        this.ctx.fillStyle = fill;
        this.ctx.fillRect(this.px(from), kMargin.top, this.px(to) - this.px(from), this.height);
    }

    hline(from, to, y, colour, dash = []) {
        const c = this.ctx;
        c.save();
        c.strokeStyle = colour;
        c.setLineDash(dash);
        c.lineWidth = 1.5;
        c.beginPath(); c.moveTo(this.px(from), this.py(y)); c.lineTo(this.px(to), this.py(y)); c.stroke();
        c.restore();
    }

    vline(x, colour) {
        const c = this.ctx;
        c.strokeStyle = colour;
        c.lineWidth = 1;
        c.beginPath(); c.moveTo(this.px(x), kMargin.top); c.lineTo(this.px(x), kMargin.top + this.height); c.stroke();
    }
}

// The gain in dB a band's desired value asks for; -Infinity for a stop band.
function bandDb(desired) {
    return desired !== 0 ? 20 * Math.log10(Math.abs(desired)) : -Infinity;
}

// Magnitude with the band masks: each pass band's ripple allowed (or reached) about its gain,
// each stop band's attenuation required (or reached). Returns the frame, for dragging edges.
export function drawMagnitude(canvas, view) {
    const { curves, bands, report, rate, figures } = view;
    const low = curves ? Math.max(kFloorDb, Math.min(...curves.magDb.filter(Number.isFinite)) - 5) : -120;
    const frame = new Frame(canvas, 0, rate / 2, Math.min(-20, Math.floor(low / 20) * 20), 10);
    frame.axes("magnitude (dB)");
    bands.forEach((b, i) => {
        const pass = b.desired !== 0;
        frame.span(b.lower, b.upper, pass ? colours.pass : colours.stop);
        const r = report?.[i];
        const figure = figures?.[i];
        if (pass) {
            const gain = bandDb(b.desired);
            const half = Number.isFinite(figure) ? figure / 2 : r ? r.rippleDb / 2 : 0;
            frame.hline(b.lower, b.upper, gain + half, colours.mask, [4, 3]);
            frame.hline(b.lower, b.upper, gain - half, colours.mask, [4, 3]);
        } else {
            const level = Number.isFinite(figure) ? -figure : r ? -r.attenuationDb : undefined;
            if (level !== undefined) {
                frame.hline(b.lower, b.upper, level, colours.mask, [4, 3]);
            }
        }
    });
    if (curves) {
        frame.curve(curves.freqs, curves.magDb);
    }
    for (const b of bands) {
        frame.vline(b.lower, colours.edge);
        frame.vline(b.upper, colours.edge);
    }
    return frame;
}

// The pass bands alone, the gain axis fitted to their ripple.
export function drawZoom(canvas, view) {
    const { curves, bands, rate, report, figures } = view;
    const inPass = (i) => bands.some((b) => b.desired !== 0 && curves.freqs[i] >= b.lower &&
                                             curves.freqs[i] <= b.upper);
    let lo = Infinity, hi = -Infinity;
    if (curves) {
        curves.magDb.forEach((v, i) => {
            if (inPass(i) && Number.isFinite(v)) { lo = Math.min(lo, v); hi = Math.max(hi, v); }
        });
    }
    // Each pass band's mask: the ripple allowed, or reached, about its gain.
    const masks = [];
    bands.forEach((b, i) => {
        if (b.desired === 0) { return; }
        const figure = figures?.[i];
        const half = Number.isFinite(figure) ? figure / 2 : report?.[i] ? report[i].rippleDb / 2 : 0;
        const gain = bandDb(b.desired);
        masks.push({ b, top: gain + half, bottom: gain - half });
        lo = Math.min(lo, gain - half);
        hi = Math.max(hi, gain + half);
    });
    if (!(hi >= lo)) { lo = -1; hi = 1; }
    const pad = Math.max((hi - lo) * 0.15, 1e-9);
    const frame = new Frame(canvas, 0, rate / 2, lo - pad, hi + pad);
    frame.axes("pass band (dB)");
    for (const b of bands) {
        if (b.desired !== 0) { frame.span(b.lower, b.upper, colours.pass); }
    }
    for (const m of masks) {
        frame.hline(m.b.lower, m.b.upper, m.top, colours.mask, [4, 3]);
        frame.hline(m.b.lower, m.b.upper, m.bottom, colours.mask, [4, 3]);
    }
    if (curves) {
        frame.curve(curves.freqs, curves.magDb, inPass);
    }
}

export function drawPhase(canvas, view, mode) {
    const { curves, rate, taps } = view;
    if (mode === "phase") {
        const frame = new Frame(canvas, 0, rate / 2, -180, 180);
        frame.axes("phase (°)");
        if (curves) { frame.curve(curves.freqs, curves.phase); }
        return;
    }
    const centre = taps ? (taps.length - 1) / 2 : 0;
    const frame = new Frame(canvas, 0, rate / 2, centre - Math.max(2, centre * 0.5), centre + Math.max(2, centre * 0.5));
    frame.axes("group delay (samples)");
    if (curves) { frame.curve(curves.freqs, curves.delay); }
}

export function drawImpulse(canvas, view) {
    const taps = view.taps ?? new Float64Array(0);
    let peak = 0;
    for (const t of taps) { peak = Math.max(peak, Math.abs(t)); }
    peak = peak > 0 ? peak * 1.1 : 1;
    const frame = new Frame(canvas, -0.5, Math.max(taps.length - 0.5, 0.5), -peak, peak);
    frame.axes("impulse response");
    const c = frame.ctx;
    c.strokeStyle = colours.curve;
    c.lineWidth = 1;
    c.beginPath();
    taps.forEach((t, n) => {
        c.moveTo(frame.px(n), frame.py(0));
        c.lineTo(frame.px(n), frame.py(t));
    });
    c.stroke();
}
