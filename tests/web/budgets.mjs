// budgets.mjs — the web rows of bench/run, measured in headless Chromium, and screenshots at phone and desktop sizes.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { Frames, Launch, Phone, Serve, TapAt, WaitFor, WaitReady } from "./page.mjs";

const args = process.argv.slice(2);
const option = (name) => args.includes(name);
const value = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const quick = option("--quick");
const runs = Number(value("--runs", quick ? 3 : 10));
const screensDir = value("--screens-dir", "build/web-screens");
const webDir = process.env.LETTERLOOM_WEB_DIR;

const server = await Serve(webDir);
const browser = await Launch();

// A fresh profile per load: nothing cached, IndexedDB empty, as a first visit.
async function FreshPage(viewport = Phone) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    const client = await page.createCDPSession();
    await client.send("Network.enable");
    await client.send("Network.setCacheDisabled", { cacheDisabled: true });
    return { context, page, client };
}

// Bytes on the wire (headers and compressed bodies) of every request until the first frame and 2 s after.
async function Transferred() {
    const { context, page, client } = await FreshPage();
    let bytes = 0;
    client.on("Network.loadingFinished", (e) => (bytes += e.encodedDataLength));
    await page.goto(server.url, { waitUntil: "load" });
    await WaitReady(page);
    await new Promise((r) => setTimeout(r, 2000));
    await context.close();
    return bytes;
}

// performance.now() at the first drawn splash frame: milliseconds since the navigation began.
async function FirstFrame() {
    const { context, page } = await FreshPage();
    await page.goto(server.url, { waitUntil: "load" });
    await WaitReady(page);
    const ms = await page.evaluate(() => window.letterloom.firstFrameMs);
    await context.close();
    return ms;
}

async function OpenPlayScreen(page, client) {
    await WaitFor(page, "the main menu", (d) => d.screen === "MainMenu" && d.nodes?.playButton?.active, {
        timeout: 30000,
    });
    await TapAt(page, client, "playButton");
    await WaitFor(page, "the play screen", (d) => d.screen === "GamePlay" && d.question?.length > 0);
}

// The play screen for 10 s (its letters arrive, the banner loads), then the p99 of the last frames'
// CPU time, and the tab's heaps.
async function PlayScreen() {
    const { context, page, client } = await FreshPage();
    await page.goto(server.url, { waitUntil: "load" });
    await WaitReady(page);
    await OpenPlayScreen(page, client);
    await new Promise((r) => setTimeout(r, 10000));
    const times = await page.evaluate(() => window.letterloom.frameTimes());
    await client.send("HeapProfiler.collectGarbage").catch(() => {});
    const heap = await client.send("Runtime.getHeapUsage");
    const wasm = await page.evaluate(() =>
        typeof Module !== "undefined" && Module.HEAP8 ? Module.HEAP8.length : 0);
    await context.close();
    const sorted = [...times].sort((a, b) => a - b);
    const p99 = sorted.length ? sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * 0.99) - 1)] : NaN;
    return { p99, frames: sorted.length, heapUsed: heap.usedSize, heapTotal: heap.totalSize, wasm };
}

function Stats(values) {
    const s = [...values].sort((a, b) => a - b);
    const at = (q) => s[Math.min(s.length - 1, Math.floor(q * (s.length - 1) + 0.5))];
    return { median: at(0.5), min: s[0], max: s[s.length - 1], q1: at(0.25), q3: at(0.75), n: s.length };
}

const rows = [];
function Row(what, budget, unit, values, format) {
    const st = Stats(values);
    const f = (v) => `${format(v)} ${unit}`;
    const verdict =
        st.median <= budget ? "meets" : `misses by ${format(st.median - budget)} ${unit} (+${Math.round(((st.median - budget) / budget) * 100)} %)`;
    rows.push([what, `≤ ${format(budget)} ${unit}`, f(st.median), `${format(st.min)}–${f(st.max)} (${format(st.q1)}–${format(st.q3)})`, String(st.n), verdict]);
}

const mb = (bytes) => bytes / (1024 * 1024);
const one = (v) => v.toFixed(1);
const two = (v) => v.toFixed(2);

if (!option("--no-rows")) {
    const sizes = [];
    for (let i = 0; i < Math.min(runs, 3); ++i)
        sizes.push(mb(await Transferred()));
    Row("web: page transferred, compressed (gzip)", 4, "MB", sizes, two);

    const first = [];
    await FirstFrame(); // One untimed load first: the browser's own start-up is not the page's.
    for (let i = 0; i < runs; ++i)
        first.push(await FirstFrame());
    Row("web: navigation to the first drawn splash frame", 1500, "ms", first, (v) => v.toFixed(0));

    const play = [];
    for (let i = 0; i < Math.max(1, Math.min(runs, 5)); ++i)
        play.push(await PlayScreen());
    Row("web: one play-screen frame, p99 (frameTimes)", 8, "ms", play.map((p) => p.p99), two);
    Row("web: the tab's heap (JS heap used + WebAssembly memory)", 64, "MB", play.map((p) => mb(p.heapUsed + p.wasm)), one);

    const widths = [0, 0, 0, 0, 0, 0];
    const header = ["What", "Budget", "Median", "Spread: min–max (IQR)", "N", "Verdict"];
    for (const r of [header, ...rows])
        r.forEach((c, i) => (widths[i] = Math.max(widths[i], [...c].length)));
    const line = (r) => r.map((c, i) => c + " ".repeat(widths[i] - [...c].length)).join(" | ").trimEnd();
    console.log(line(header));
    console.log(widths.map((w) => "-".repeat(w)).join(" | "));
    for (const r of rows)
        console.log(line(r));
    console.log();
    const wasm = Stats(play.map((p) => mb(p.wasm)));
    console.log(`Measured by: headless Chromium ${(await browser.version()).replace(/^HeadlessChrome\//, "")}, a fresh profile` +
        ` per load with the cache off, the page served gzip-compressed from 127.0.0.1 (tests/web/page.mjs).`);
    console.log(`  transferred: CDP Network.loadingFinished encodedDataLength (headers + compressed bodies) summed from` +
        ` navigation to 2 s after the first frame.`);
    console.log(`  first frame: window.letterloom.firstFrameMs (performance.now() at the first drawn frame, from the` +
        ` navigation's start), one untimed load first.`);
    console.log(`  frame p99: window.letterloom.frameTimes() (CPU ms of each of the last ≤ 600 frames) after 10 s on` +
        ` the play screen; ${play.map((p) => p.frames).join(", ")} frames.`);
    console.log(`  heap: Runtime.getHeapUsage usedSize after a garbage collection (median` +
        ` ${one(Stats(play.map((p) => mb(p.heapUsed))).median)} MB; allocated` +
        ` ${one(Stats(play.map((p) => mb(p.heapTotal))).median)} MB) plus the game's WebAssembly memory, which` +
        ` the JS heap does not count (Module.HEAP8.length: median ${one(wasm.median)} MB), at the same moment.`);
}

if (option("--screens")) {
    mkdirSync(screensDir, { recursive: true });
    const shapes = [
        { name: "360x740", viewport: { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
        { name: "412x915", viewport: Phone },
        { name: "1280x800", viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } },
    ];
    for (const { name, viewport } of shapes) {
        const { context, page, client } = await FreshPage(viewport);
        await page.goto(server.url, { waitUntil: "load" });
        await WaitReady(page);
        await page.screenshot({ path: join(screensDir, `${name}-splash.png`) });
        await WaitFor(page, "the main menu", (d) => d.screen === "MainMenu" && d.nodes?.playButton?.active, {
            timeout: 30000,
        });
        await new Promise((r) => setTimeout(r, 1500)); // The banner's load and the menu's entrance.
        await page.screenshot({ path: join(screensDir, `${name}-menu.png`) });
        await TapAt(page, client, "playButton");
        const play = await WaitFor(page, "the play screen", (d) => d.screen === "GamePlay" && d.question?.length > 0);
        if (play.nodes?.InformationPanel?.active) {
            await page.screenshot({ path: join(screensDir, `${name}-how-to-play.png`) });
            await TapAt(page, client, "closeInfoButton");
        }
        await new Promise((r) => setTimeout(r, 1500));
        await Frames(page);
        await page.screenshot({ path: join(screensDir, `${name}-play.png`) });
        await context.close();
    }
    console.log(`screenshots: ${screensDir}/{360x740,412x915,1280x800}-{splash,menu,how-to-play,play}.png`);
}

await browser.close();
server.close();
