// Files leave the page as downloads of a Blob.

export const exportFiles = {
    file: { name: "zarni-coefficients.txt", type: "text/plain" },
    c: { name: "zarni-taps.h", type: "text/x-c" },
    csv: { name: "zarni-taps.csv", type: "text/csv" },
    json: { name: "zarni-taps.json", type: "application/json" },
    hex: { name: "zarni-taps-hex.txt", type: "text/plain" },
    wav: { name: "zarni-taps.wav", type: "audio/wav" },
    state: { name: "zarni-design.state", type: "application/octet-stream" },
    design: { name: "zarni-design.json", type: "application/json" },
};

export function download(format, content) {
    const file = exportFiles[format];
    const url = URL.createObjectURL(new Blob([content], { type: file.type }));
    const a = document.createElement("a");
    a.href = url;
    a.download = file.name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
}
