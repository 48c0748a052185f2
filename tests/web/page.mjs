// page.mjs — what the browser test and the web budgets share: a local server, headless Chromium, the game's hook.
import { createRequire } from "node:module";
import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { createGzip } from "node:zlib";

// puppeteer-core lives in the folder tests/web/run installed it into (never in the source tree).
const modules = process.env.LETTERLOOM_WEB_MODULES;
if (!modules)
    throw new Error("LETTERLOOM_WEB_MODULES is not set: run this through tests/web/run");
const puppeteer = createRequire(join(modules, "package.json"))("puppeteer-core");

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".css": "text/css",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
};

// Serves a folder on 127.0.0.1 (a free port), compressed with gzip when the browser asks for it, as an
// ordinary static host does; nothing is cached, so every load transfers the whole page.
export async function Serve(folder) {
    const root = resolve(folder);
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
        const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
        if ((file !== root && !file.startsWith(root + sep)) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404, { "Content-Type": "text/plain" });
            response.end("not found");
            return;
        }
        const headers = {
            "Content-Type": types[extname(file)] || "application/octet-stream",
            "Cache-Control": "no-store",
        };
        const gzip = /\bgzip\b/.test(request.headers["accept-encoding"] || "");
        if (gzip)
            headers["Content-Encoding"] = "gzip";
        response.writeHead(200, headers);
        const body = createReadStream(file);
        (gzip ? body.pipe(createGzip({ level: 6 })) : body).pipe(response);
    });
    await new Promise((done) => server.listen(0, "127.0.0.1", done));
    return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// `options` go to puppeteer's launch as well (a `userDataDir` keeps a profile across browser runs).
export async function Launch(options = {}) {
    return puppeteer.launch({
        executablePath: process.env.LETTERLOOM_CHROMIUM || "/usr/bin/chromium",
        headless: true,
        // The sandbox needs user namespaces, which containers and root runs often lack.
        args: ["--no-sandbox", "--disable-dev-shm-usage", "--enable-precise-memory-info"],
        ...options,
    });
}

// A phone: a touch screen at a phone's size and pixel ratio.
export const Phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

// Waits for the game's first drawn frame (the page's hook says so).
export async function WaitReady(page, timeout = 60000) {
    await page.waitForFunction(() => window.letterloom && window.letterloom.ready === true, { timeout });
}

export async function Dump(page) {
    return JSON.parse(await page.evaluate(() => window.letterloom.dump()));
}

// Polls the dump until `test` holds; its lists ("log", "links", …) are what happened since the previous
// dump, so every dump read on the way is handed to `seen` as well.
export async function WaitFor(page, what, test, { timeout = 15000, seen } = {}) {
    const until = Date.now() + timeout;
    let last;
    for (;;) {
        last = await Dump(page);
        if (seen)
            seen(last);
        if (test(last))
            return last;
        if (Date.now() > until)
            throw new Error(`timed out waiting for ${what}; last dump: ${JSON.stringify(last).slice(0, 2000)}`);
        await new Promise((r) => setTimeout(r, 50));
    }
}

// The centre of a rectangle ([x, y, width, height], design coordinates).
export function Centre(rect) {
    return Array.isArray(rect) && rect.length === 4 ? [rect[0] + rect[2] / 2, rect[1] + rect[3] / 2] : null;
}

// One finger down and up at a point of the design, as a phone delivers it (CDP touch events at the CSS
// pixel the page's hook maps the point to).
export async function Touch(page, client, designPoint) {
    const [x, y] = await page.evaluate((p) => window.letterloom.toPage(p[0], p[1]), designPoint);
    const point = { x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 };
    await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
    await new Promise((r) => setTimeout(r, 30));
    await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// A real touch where the driver's `tap` with these words would land ("playButton", "question 2",
// "level 3", "@LoadLevel"): the page's hook says where, toPage maps it to the page. Fails clearly when
// the target is not shown.
export async function TapAt(page, client, target) {
    const rect = await page.evaluate((t) => window.letterloom.where(t), target);
    const centre = Centre(rect);
    if (!centre)
        throw new Error(`'${target}' is not shown, so it cannot be touched`);
    await Touch(page, client, centre);
}

export async function Frames(page, count = 2) {
    await page.evaluate(
        (n) =>
            new Promise((done) => {
                const step = () => (--n <= 0 ? done() : requestAnimationFrame(step));
                requestAnimationFrame(step);
            }),
        count);
}
