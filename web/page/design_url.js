// The whole design in the page's address: the fields as typed, so that a link reproduces them.

const kKey = "design";

export function writeDesignUrl(fields) {
    const hash = `#${kKey}=${encodeURIComponent(JSON.stringify(fields))}`;
    history.replaceState(null, "", hash);
    return location.href;
}

// The fields of the address, or null where it holds none or something else.
export function readDesignUrl() {
    const hash = location.hash.slice(1);
    if (!hash.startsWith(`${kKey}=`)) {
        return null;
    }
    try {
        const fields = JSON.parse(decodeURIComponent(hash.slice(kKey.length + 1)));
        return typeof fields === "object" && fields !== null && Array.isArray(fields.bands)
            ? fields : null;
    } catch {
        return null;
    }
}
