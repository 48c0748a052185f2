// storage.mjs — the saved progress in a browser that gets in the way: nearly full local storage, IndexedDB
// that fails to open or is missing, a storage quota reached, and the browser killed right after a word.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Centre, Dump, Launch, Serve, WaitFor, WaitReady } from "./page.mjs";

const webDir = process.env.LETTERLOOM_WEB_DIR;
assert.ok(webDir, "LETTERLOOM_WEB_DIR is not set: run this through tests/web/run");
const kills = Number(process.env.LETTERLOOM_WEB_KILLS || 12);
// LETTERLOOM_WEB_ONLY=kill (a pattern) runs only the parts whose names match: local, indexeddb, quota, kill.
const only = new RegExp(process.env.LETTERLOOM_WEB_ONLY || ".");

const started = Date.now();
const step = (what) => console.log(`web: ${((Date.now() - started) / 1000).toFixed(1)} s  ${what}`);

// A desktop-sized page with a mouse, so the keyboard plays: words are typed, buttons clicked.
const Desk = { width: 450, height: 800, deviceScaleFactor: 1 };

async function Click(page, target) {
    await page.waitForFunction((t) => window.letterloom.where(t) !== null, { timeout: 15000 }, target);
    const centre = Centre(await page.evaluate((t) => window.letterloom.where(t), target));
    assert.ok(centre, `'${target}' is not shown, so it cannot be clicked`);
    const [x, y] = await page.evaluate((p) => window.letterloom.toPage(p[0], p[1]), centre);
    await page.mouse.click(x, y);
}

async function Open(page, url) {
    await page.goto(url, { waitUntil: "load" });
    await WaitReady(page);
    return WaitFor(page, "the main menu", (d) => d.screen === "MainMenu");
}

const noticeShown = (d) => d.nodes?.saveProblemNotice?.active === true;

// From the main menu into the next level, the how-to-play panel closed.
async function Play(page) {
    await Click(page, "playButton");
    let d = await WaitFor(page, "the board", (d) => d.screen === "GamePlay" && d.question?.length > 0);
    if (d.nodes?.InformationPanel?.active) {
        await Click(page, "closeInfoButton");
        d = await WaitFor(page, "the how-to-play panel closed", (d) => !d.nodes?.InformationPanel?.active);
    }
    return d;
}

// Types one answer of the open level; resolves once the dump shows it in the level's record.
async function Type(page, word) {
    let d = await WaitFor(page, "the board to take letters", (d) => !d.play.isRemoving && !d.play.isBlinking);
    const key = `LevelDet-${d.global.level}`;
    await page.keyboard.type(word, { delay: 20 });
    return WaitFor(page, `"${word}" saved in ${key}`, (d) => String(d.prefs?.[key] ?? "").split("|")[1]?.split("_").includes(word));
}

// Plays the open level to its end and waits until its write-backs are done (unless they cannot be).
async function Win(page, { synced = true } = {}) {
    let d = await Dump(page);
    const next = d.global.level + 1;
    for (const word of d.play.answers)
        if (!d.foundWords?.includes(word))
            d = await Type(page, word);
    d = await WaitFor(page, `NextLevel ${next}`, (d) => d.prefs?.NextLevel === next);
    if (synced)
        await page.waitForFunction(() => window.letterloom.syncsPending() === 0, { timeout: 10000 });
    return d;
}

async function Fresh(browser) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(Desk);
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    return { context, page, errors };
}

const server = await Serve(webDir);
const origin = new URL(server.url).origin;
const browser = await Launch();
let failed = false;
try {
    // Another page of the origin left only about 1,500 characters of local storage: the first quick copy
    // (of the store being created) fits, none after it does. No start may put that copy back.
    if (only.test("local")) {
        const { context, page } = await Fresh(browser);
        await page.evaluateOnNewDocument(() => {
            if (localStorage.getItem("filler") !== null)
                return;
            let lo = 0, hi = 12 * 1024 * 1024;
            while (lo < hi) {
                const mid = Math.ceil((lo + hi) / 2);
                try {
                    localStorage.setItem("filler", "x".repeat(mid));
                    lo = mid;
                } catch {
                    hi = mid - 1;
                }
            }
            localStorage.setItem("filler", "x".repeat(Math.max(0, lo - 1500)));
        });
        await Open(page, server.url);
        await Play(page);
        await Win(page);
        for (const round of [1, 2]) {
            await page.reload({ waitUntil: "load" });
            await WaitReady(page);
            const d = await WaitFor(page, "the main menu", (d) => d.screen === "MainMenu");
            assert.equal(d.prefs?.NextLevel, 2, `NextLevel after reload ${round} with local storage nearly full`);
        }
        await context.close();
        step("nearly full local storage: no stale quick copy comes back (NextLevel 2 after two reloads)");
    }

    // IndexedDB fails: once (read again, the progress is there), always (read-only with the notice, the
    // saved progress never written over), missing altogether (the notice).
    if (only.test("indexeddb")) {
        const { context, page } = await Fresh(browser);
        await Open(page, server.url);
        await Play(page);
        const won = await Win(page);
        const saved = won.prefs["LevelDet-1"];
        const breaks = [
            // what                      the init script
            ["the open failing once", "once"],
            ["the open failing always", "always"],
            ["no IndexedDB", "missing"],
        ];
        for (const [what, how] of breaks) {
            const script = await page.evaluateOnNewDocument((how) => {
                if (how === "missing") {
                    Object.defineProperty(window, "indexedDB", { configurable: true, get: () => undefined });
                    return;
                }
                const open = IDBFactory.prototype.open;
                let left = how === "once" ? 1 : Infinity;
                IDBFactory.prototype.open = function () {
                    if (left-- <= 0)
                        return open.apply(this, arguments);
                    const request = { error: new DOMException("refused by the test", "UnknownError") };
                    setTimeout(() => request.onerror?.({ target: request, preventDefault() {} }), 0);
                    return request;
                };
            }, how);
            await page.reload({ waitUntil: "load" });
            await WaitReady(page);
            let d = await WaitFor(page, `the main menu with ${what}`, (d) => d.screen === "MainMenu");
            if (how === "once") {
                assert.equal(d.prefs?.NextLevel, 2, "read again after one failed open, the progress is there");
                await new Promise((r) => setTimeout(r, 300));
                assert.ok(!noticeShown(await Dump(page)), "no notice once the progress was read");
            } else {
                d = await WaitFor(page, `the not-saved notice with ${what}`, noticeShown);
                // A new player's first word: it must not reach the saved progress.
                await Play(page);
                await Type(page, (await Dump(page)).play.answers[0]);
                await new Promise((r) => setTimeout(r, 300));
            }
            await page.removeScriptToEvaluateOnNewDocument(script.identifier);
            await page.reload({ waitUntil: "load" });
            await WaitReady(page);
            d = await WaitFor(page, "the main menu", (d) => d.screen === "MainMenu");
            assert.equal(d.prefs?.NextLevel, 2, `NextLevel kept through ${what}`);
            assert.equal(d.prefs?.["LevelDet-1"], saved, `level 1's record kept through ${what}`);
            assert.ok(!noticeShown(d), `no notice once IndexedDB works again after ${what}`);
        }
        await context.close();
        step("IndexedDB failing once, always, or missing: the notice where it cannot be read, the progress kept");
    }

    // The page's storage quota reached: the game draws, says so and plays on; when room is made, it
    // saves again, and a reload finds what was played.
    // "midgame": the storage fills after the first word. A quota lowered once the page is open does not
    // take effect in Chromium, so from then on every write to IndexedDB aborts as a full one would.
    for (const quota of only.test("quota") ? [1, 100_000, 400_000, "midgame"] : []) {
        const { context, page, errors } = await Fresh(browser);
        const client = await page.createCDPSession();
        if (quota !== "midgame")
            await client.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: quota });
        await Open(page, server.url);
        await Play(page);
        if (quota === "midgame") {
            await Type(page, (await Dump(page)).play.answers[0]);
            await page.evaluate(() => {
                const real = IDBDatabase.prototype.transaction;
                window.storageFull = true;
                IDBDatabase.prototype.transaction = function (names, mode) {
                    if (mode !== "readwrite" || !window.storageFull)
                        return real.apply(this, arguments);
                    const files = { put: () => ({}), delete: () => ({}) };
                    const tx = { objectStore: () => files, abort() {},
                        error: new DOMException("the origin's quota is used up", "QuotaExceededError") };
                    setTimeout(() => tx.onabort?.({ target: tx }), 5);
                    return tx;
                };
            });
        }
        // More than a level's worth of writes, so the larger quotas fill as well (the log is written too).
        let d = await Win(page, { synced: false }).catch(async (e) => {
            throw new Error(`quota ${quota}: ${e.message}`);
        });
        const full = quota === 1 || quota === "midgame";
        if (full)
            await WaitFor(page, `the not-saved notice with the storage full (${quota})`, noticeShown, { timeout: 5000 });
        if (quota === "midgame")
            await page.evaluate(() => (window.storageFull = false));
        else
            await client.send("Storage.overrideQuotaForOrigin", { origin });
        await WaitFor(page, "the notice gone once there is room", (d) => !noticeShown(d), { timeout: 10000 });
        await page.waitForFunction(() => window.letterloom.syncsPending() === 0, { timeout: 10000 });
        await page.reload({ waitUntil: "load" });
        await WaitReady(page);
        d = await WaitFor(page, "the main menu", (d) => d.screen === "MainMenu");
        assert.equal(d.prefs?.NextLevel, 2, `quota ${quota}: what was played in memory is saved once there is room`);
        assert.deepEqual(errors, [], `quota ${quota}: no page error`);
        await context.close();
        step(`${quota === "midgame" ? "storage full after the first word" : `quota ${quota} bytes`}: drawn, ${full ? "the notice shown, " : ""}played on, saved once there was room`);
    }
} catch (error) {
    failed = true;
    console.error(`web: FAILED: ${error.stack || error}`);
} finally {
    await browser.close();
}

// The browser killed (SIGKILL) as soon as the dump shows a word: the word must be there at the next
// start. One profile on disk for every run; each kill follows one word.
if (kills > 0 && only.test("kill")) {
    const profile = mkdtempSync(join(tmpdir(), "letterloom-kill-"));
    let kept = 0;
    const lost = [];
    try {
        for (let i = 0; i < kills; ++i) {
            const killed = await Launch({ userDataDir: profile });
            const page = await killed.newPage();
            await page.setViewport(Desk);
            await Open(page, server.url);
            let d = await Play(page);
            const word = d.play.answers.find((w) => !d.foundWords.includes(w));
            const level = d.global.level;
            const last = d.foundWords.filter((w) => w).length === d.play.answers.length - 1;
            d = await Type(page, word);
            // The level's last word: NextLevel follows a second later, and is what the next run needs.
            if (last)
                d = await WaitFor(page, "the next level", (d) => d.prefs?.NextLevel === level + 1);
            killed.process().kill("SIGKILL");
            await new Promise((r) => setTimeout(r, 200));

            const again = await Launch({ userDataDir: profile });
            const check = await again.newPage();
            await check.setViewport(Desk);
            d = await Open(check, server.url);
            const record = String(d.prefs?.[`LevelDet-${level}`] ?? "");
            const ok = record.split("|")[1]?.split("_").includes(word) && (!last || d.prefs?.NextLevel === level + 1);
            if (ok)
                kept++;
            else
                lost.push(`${word} on level ${level} (after the kill: ${record}, NextLevel ${d.prefs?.NextLevel})`);
            await again.close();
        }
        step(`browser killed right after a word: kept ${kept} of ${kills}`);
        assert.deepEqual(lost, [], `words lost to a killed browser: ${kept} of ${kills} kept`);
    } catch (error) {
        failed = true;
        console.error(`web: FAILED: ${error.stack || error}`);
    } finally {
        rmSync(profile, { recursive: true, force: true });
    }
}
server.close();
console.log(`web: storage ${failed ? "failed" : "passed"} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(failed ? 1 : 0);
