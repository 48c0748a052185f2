// play.mjs — the game in headless Chromium, played with touch: win level 1, reload, the network, links, sharing.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { Dump, Launch, Phone, Serve, TapAt, WaitFor, WaitReady } from "./page.mjs";

const webDir = process.env.LETTERLOOM_WEB_DIR;
assert.ok(webDir, "LETTERLOOM_WEB_DIR is not set: run this through tests/web/run");

const started = Date.now();
const step = (what) => console.log(`web: ${((Date.now() - started) / 1000).toFixed(1)} s  ${what}`);

const server = await Serve(webDir);
const browser = await Launch();
let failed = false;
try {
    // A context of its own: a fresh profile, so IndexedDB starts empty and survives only its reloads.
    const context = await browser.createBrowserContext();
    const origin = new URL(server.url).origin;
    await context.overridePermissions(origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    const page = await context.newPage();
    const pageErrors = [];
    page.on("pageerror", (error) => pageErrors.push(String(error)));
    const consoleLines = [];
    page.on("console", (message) => {
        consoleLines.push(message.text());
        // A missing resource is told by its response below, with its address.
        if (message.type() === "error" && !message.text().startsWith("Failed to load resource"))
            pageErrors.push(message.text());
    });
    page.on("response", (response) => {
        // Browsers ask for an icon the page does not name; that one may be missing.
        if (response.status() >= 400 && !response.url().endsWith("/favicon.ico"))
            pageErrors.push(`${response.status()} ${response.url()}`);
    });
    await page.setViewport(Phone);
    const client = await page.createCDPSession();
    await client.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

    // Every log line and link of every dump read (the dump's lists hold what happened since the last).
    const seen = { log: [], links: [], shares: [], analytics: [] };
    const collect = (d) => {
        for (const key of Object.keys(seen))
            if (Array.isArray(d[key]))
                seen[key].push(...d[key]);
    };
    const wait = (what, test, options = {}) => WaitFor(page, what, test, { seen: collect, ...options });
    const tap = async (name) => {
        await wait(`'${name}' shown`, (d) => d.nodes?.[name]?.active);
        await TapAt(page, client, name);
    };

    await page.goto(server.url, { waitUntil: "load" });
    await WaitReady(page);
    step("first frame drawn");
    await wait("the main menu", (d) => d.screen === "MainMenu");
    step("main menu");

    // Level 1, word by word: each letter tapped in the letter row, then into the first empty answer slot.
    await tap("playButton");
    let d = await wait("the board of level 1", (d) => d.screen === "GamePlay" && d.question?.length > 0);
    assert.equal(d.global?.level, 1, "a new player starts on level 1");
    // A new player is shown how to play first.
    if (d.nodes?.InformationPanel?.active) {
        await tap("closeInfoButton");
        d = await wait("the how-to-play panel closed", (d) => !d.nodes?.InformationPanel?.active);
    }
    const answers = d.play.answers;
    assert.ok(answers.length > 0, "level 1 has answers");
    for (const word of answers) {
        if (word === answers[answers.length - 1]) {
            // From here on no write reaches IndexedDB, as when a reload cuts the write-backs short: every
            // write-back's transaction stays open for ever. The last word and the next level must come
            // back from the page's quick copy.
            await page.evaluate(() => {
                const real = IDBDatabase.prototype.transaction;
                IDBDatabase.prototype.transaction = function (names, mode) {
                    if (mode !== "readwrite")
                        return real.apply(this, arguments);
                    const files = { put: () => ({}), delete: () => ({}) };
                    return { objectStore: () => files, abort() {} };
                };
            });
        }
        d = await wait("the board to take letters", (d) => !d.play.isRemoving && !d.play.isBlinking);
        for (const letter of word.toUpperCase()) {
            const i = d.question.findIndex((q) => q.letter === letter && q.state === "free");
            assert.ok(i >= 0, `a free ${letter} for "${word}" in ${JSON.stringify(d.question)}`);
            await TapAt(page, client, `question ${i}`);
            d = await wait(`letter slot ${i} selected`, (d) => d.question[i].state === "selected");
            const k = d.answer.findIndex((a) => a.state === "empty");
            await TapAt(page, client, `answer ${k}`);
            d = await wait(`answer slot ${k} filled`, (d) => d.answer[k].state === "filled" || d.play.isBlinking);
        }
        d = await wait(`"${word}" found`, (d) => d.play.answersShowed.includes(word) || d.nodes?.WellDonePanel?.active);
    }
    d = await wait("the well-done panel", (d) => d.nodes?.WellDonePanel?.active);
    step(`level 1 won by touch (${answers.join(", ")})`);
    assert.equal(d.prefs?.NextLevel, 2, "the next level is saved as 2");
    for (const word of answers)
        assert.ok(String(d.prefs?.["LevelDet-1"]).includes(word), `"${word}" is saved with level 1`);

    // A reload: the store in the browser kept both the next level and level 1's words.
    await page.reload({ waitUntil: "load" });
    await WaitReady(page);
    d = await wait("the main menu after the reload", (d) => d.screen === "MainMenu");
    assert.equal(d.prefs?.NextLevel, 2, "NextLevel survives the reload");
    // Links: the rate button opens the store page in a new tab that cannot reach back into the game.
    const tabOpened = new Promise((resolve) => context.once("targetcreated", resolve));
    await tap("rateButton");
    const target = await Promise.race([tabOpened, new Promise((r) => setTimeout(() => r(null), 10000))]);
    assert.ok(target, "the rate button opened a tab");
    await WaitFor(page, "the link in the dump", () => seen.links.length > 0, { seen: collect });
    const link = seen.links[seen.links.length - 1];
    assert.match(link, /^https?:\/\//);
    const tab = await target.page();
    if (tab) {
        await tab.waitForFunction((url) => location.href !== "about:blank" || url === "about:blank", { timeout: 5000 }, link).catch(() => {});
        assert.equal(await tab.evaluate(() => window.opener), null, "the new tab has no opener");
        await tab.close();
    }
    step(`link opened in a new tab (${link})`);

    // Sharing: without a share sheet in this browser, the game's chooser opens; its copy button fills
    // the page's clipboard.
    const hasShareSheet = await page.evaluate(() => typeof navigator.share === "function");
    await tap("shareButton");
    d = await WaitFor(page, "the share", () => seen.shares.length > 0, { seen: collect });
    if (!hasShareSheet) {
        d = await wait("the game's share chooser", (d) => d.nodes?.shareChooser?.active);
        await tap("copyShareTextButton");
        await wait("the chooser closed", (d) => !d.nodes?.shareChooser?.active);
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        assert.equal(copied, seen.shares[seen.shares.length - 1].text, "the share text is on the clipboard");
        step("share: the game's chooser copied the text to the clipboard");
    } else {
        step("share: handed to the browser's share sheet");
    }

    await tap("levelsButton");
    d = await wait("the level page", (d) => d.levelButtons?.length >= 2);
    assert.deepEqual(d.levelButtons[0].pictures, ["imgWon"], "level 1 shows as won");
    assert.deepEqual(d.levelButtons[1].pictures, ["imgOpen"], "level 2 is open");
    // A won level opens afresh for a replay, so its words are read where the game keeps them.
    for (const word of answers)
        assert.ok(String(d.prefs?.["LevelDet-1"]).includes(word), `"${word}" is still saved with level 1`);
    await TapAt(page, client, "level 2");
    d = await wait("level 2 by touch", (d) => d.screen === "GamePlay" && d.global?.level === 2 && d.question?.length);
    step("reloaded: level 1 won with its words, level 2 open and played");

    // The network: the page's offline and online events reach the game's reachability.
    d = await wait("reachability online", (d) => d.app?.net && d.app.net !== "none");
    const online = d.app.net;
    await page.setOfflineMode(true);
    await wait("reachability none when offline", (d) => d.app.net === "none");
    await page.setOfflineMode(false);
    await wait(`reachability ${online} when online again`, (d) => d.app.net === online);
    step(`network off and on followed (${online} → none → ${online})`);

    // A browser with a share sheet: the share goes there and the game's chooser stays closed; when the
    // sheet fails (not when the player closes it), the game's chooser opens instead.
    {
        const sheetContext = await browser.createBrowserContext();
        const sheetPage = await sheetContext.newPage();
        await sheetPage.evaluateOnNewDocument(() => {
            window.sharedWithSheet = [];
            window.sheetAnswer = "ok";
            Object.defineProperty(Navigator.prototype, "share", {
                configurable: true,
                value(data) {
                    window.sharedWithSheet.push(data);
                    return window.sheetAnswer === "ok" ? Promise.resolve()
                                                       : Promise.reject(new DOMException("refused", window.sheetAnswer));
                },
            });
            Object.defineProperty(Navigator.prototype, "canShare", { configurable: true, value: () => true });
        });
        await sheetPage.setViewport(Phone);
        const sheetClient = await sheetPage.createCDPSession();
        const sheetSeen = { shares: [] };
        const sheetWait = (what, test) => WaitFor(sheetPage, what, test, {
            seen: (d) => sheetSeen.shares.push(...(d.shares || [])),
        });
        await sheetPage.goto(server.url, { waitUntil: "load" });
        await WaitReady(sheetPage);
        await sheetWait("the main menu", (d) => d.screen === "MainMenu" && d.nodes?.shareButton?.active);
        const shareBy = async (answer, count) => {
            await sheetPage.evaluate((a) => (window.sheetAnswer = a), answer);
            await sheetWait("the share button free", (d) => d.menu && !d.menu.isProcessing);
            await TapAt(sheetPage, sheetClient, "shareButton");
            await sheetWait(`share ${count}`, () => sheetSeen.shares.length >= count);
            return sheetPage.evaluate(() => window.sharedWithSheet);
        };
        let sheet = await shareBy("ok", 1);
        assert.equal(sheet.length, 1, "the browser's sheet got the share");
        assert.equal(sheet[0].text, sheetSeen.shares[0].text);
        assert.equal(sheet[0].title, sheetSeen.shares[0].subject);
        let d2 = await sheetWait("a frame after the share", (d) => d.frame > 0);
        assert.ok(!d2.nodes?.shareChooser?.active, "the game's chooser stays closed");
        sheet = await shareBy("AbortError", 2); // The player closed the sheet.
        await new Promise((r) => setTimeout(r, 300));
        d2 = await Dump(sheetPage);
        assert.ok(!d2.nodes?.shareChooser?.active, "closing the browser's sheet opens no chooser");
        sheet = await shareBy("NotAllowedError", 3);
        await sheetWait("the game's chooser after the sheet failed", (d) => d.nodes?.shareChooser?.active);
        await sheetContext.close();
        step("share: the browser's sheet where there is one, the game's chooser when it fails");
    }

    // Analytics: the stand-in's lines reach the console as well, and the key shows nowhere.
    assert.ok(consoleLines.some((line) => line.startsWith("analytics: {")), "analytics lines reach the console");
    const key = JSON.parse(readFileSync(new URL("../../assets/settings.json", import.meta.url))).analyticsApiKey;
    assert.ok(key, "the packaged settings hold an analytics key");
    for (const line of [...consoleLines, ...seen.log, ...seen.analytics.map((a) => JSON.stringify(a))])
        assert.ok(!line.includes(key), `the analytics key shows in: ${line.slice(0, 200)}`);
    assert.deepEqual(pageErrors, [], "the page raised no error");
} catch (error) {
    failed = true;
    console.error(`web: FAILED: ${error.stack || error}`);
} finally {
    await browser.close();
    server.close();
}
console.log(`web: ${failed ? "failed" : "passed"} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(failed ? 1 : 0);
