// The web build in a real browser: Debian's Chromium, headless, driven by Playwright. The page is
// served from build-web/site by our own static server on a phone-sized touch screen.
//  - The game scene: it starts, draws its board where the game lays it out, and goes idle.
//  - The backend's own scene (?scene=WebDemo): a finger drags the piece on offer onto the board,
//    a tap turns a two-cell piece, the options open and close, a reload finds the best score
//    kept, and the page starts again offline from its service worker.
//
//   TESSALY_WEB_SITE   the built site (default: build-web/site of the repository)
//   CHROMIUM           the browser (default: chromium on PATH)
//   TESSALY_WEB_OUT    where the screenshot and the timing go (default: build-web/)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { delimiter, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "../../web/serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, "../..");
const site = resolve(process.env.TESSALY_WEB_SITE || join(repo, "build-web/site"));
const out = resolve(process.env.TESSALY_WEB_OUT || join(repo, "build-web"));

function findChromium() {
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter))
    for (const name of ["chromium", "chromium-browser", "google-chrome"])
      if (dir && existsSync(join(dir, name)))
        return join(dir, name);
  return null;
}

let server, browser, origin;
const pageErrors = [];

before(async () => {
  // Missing pieces fail the run with what to do, never a silent skip.
  assert.ok(existsSync(join(site, "tessaly.wasm")),
            `no web build in ${site}: run "make web-build" (needs emscripten)`);
  const executablePath = findChromium();
  assert.ok(executablePath, "no chromium on PATH: install Debian's chromium (or set CHROMIUM)");
  server = await serve({ dir: site, port: 0, quiet: true });
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath,
    // This machine has no network beyond loopback; Chromium's own background traffic only fails.
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A phone: 390 x 844 CSS pixels at three device pixels each, touch only.
async function openPhone() {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  page.on("pageerror", (e) => pageErrors.push(e.message));
  return { context, page, cdp: await context.newCDPSession(page) };
}

async function load(page, query = "") {
  await page.goto(origin + "/" + query);
  await page.waitForFunction(() => window.tessaly && window.tessaly.ready(), null,
                             { timeout: 20000 });
  return page.evaluate(() => window.tessaly.firstFrameMs());
}

const state = (page) => page.evaluate(() => window.tessaly.state());
const rectOf = (page, name) => page.evaluate((n) => window.tessaly.rect(n), name);

// Waits until check(state) holds; fails with the last state seen.
async function until(page, check, what, timeout = 5000) {
  const end = Date.now() + timeout;
  let s;
  for (;;) {
    s = await state(page);
    if (s && check(s))
      return s;
    if (Date.now() > end)
      assert.fail(`${what}: not seen within ${timeout} ms; last state ${JSON.stringify(s)}`);
    await page.waitForTimeout(50);
  }
}

// One finger: down at from, a few moves, up at to (real touch events, as a phone sends them).
async function touchDrag(page, cdp, from, to, steps = 8) {
  const point = (p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(from)] });
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point(p)] });
    await page.waitForTimeout(16);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

const centre = (r) => ({ x: r.centerX, y: r.centerY });
const filled = (s) => s.board.flat().filter((v) => v > 0).length;

// The empty tiles of the board, scanned from the top left, by their object names.
function emptyTiles(s) {
  const names = [];
  s.board.forEach((row, r) => row.forEach((v, c) => {
    if (v === 0)
      names.push({ r, c, name: `TileRow${r + 1}Column${c + 1}` });
  }));
  return names;
}

// Drags the piece on offer onto the first empty tile where it lands; returns the new state.
async function placeOffer(page, cdp) {
  const before = await until(page, (s) => s.offer && s.offer.rect, "a piece on offer");
  for (const tile of emptyTiles(before)) {
    const target = await rectOf(page, tile.name);
    await touchDrag(page, cdp, centre(before.offer.rect), centre(target));
    const s = await until(page, (x) => filled(x) !== filled(before) || x.score !== before.score ||
                                       (x.offer && x.offer.rect &&
                                        Math.abs(x.offer.rect.centerX - before.offer.rect.centerX) < 1),
                          "the drop settling");
    if (s.score !== before.score)
      return { before, after: s, tile };
  }
  assert.fail("the piece on offer fitted on no empty tile");
}

// The colour drawn at a page point, read back from the canvas.
function pixelAt(page, x, y) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById("game");
    const r = canvas.getBoundingClientRect();
    const cx = Math.floor((px - r.left) * canvas.width / r.width);
    const cy = Math.floor((py - r.top) * canvas.height / r.height);
    return Array.from(canvas.getContext("2d").getImageData(cx, cy, 1, 1).data.slice(0, 3));
  }, [x, y]);
}

test("the game scene starts, draws its board in place and goes idle", async () => {
  const { context, page } = await openPhone();
  const firstFrameMs = await load(page);
  let s = await state(page);
  assert.equal(s.scene, "GameScene");
  assert.equal(s.score, 0);
  assert.deepEqual(s.board, Array.from({ length: 5 }, () => [0, 0, 0, 0, 0]), "an empty board");

  // The 25 tiles lie in a 5 x 5 grid inside the screen, rows top down, columns left to right.
  const canvas = await page.evaluate(() => {
    const r = document.getElementById("game").getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
  const tiles = [];
  for (let r = 1; r <= 5; ++r)
    for (let c = 1; c <= 5; ++c)
      tiles.push({ r, c, rect: await rectOf(page, `TileRow${r}Column${c}`) });
  for (const t of tiles) {
    assert.ok(t.rect && t.rect.active, `TileRow${t.r}Column${t.c} exists and shows`);
    assert.ok(t.rect.x >= canvas.left && t.rect.x + t.rect.width <= canvas.right + 0.5 &&
              t.rect.y >= canvas.top && t.rect.y + t.rect.height <= canvas.bottom + 0.5,
              `TileRow${t.r}Column${t.c} lies on the screen`);
  }
  const at = (r, c) => tiles[(r - 1) * 5 + (c - 1)].rect;
  assert.ok(at(1, 1).centerX < at(1, 5).centerX && at(1, 1).centerY < at(5, 1).centerY,
            "row 1 is the top row and column 1 the left column");

  // Every tile is drawn (the canvas is cleared to black before each frame); with the tile's
  // picture present, a tile stands out from the board between the tiles.
  for (const t of tiles)
    assert.notDeepEqual(await pixelAt(page, t.rect.centerX, t.rect.centerY), [0, 0, 0],
                        `TileRow${t.r}Column${t.c} is drawn`);
  if (await page.evaluate(() => self.TESSALY_ASSETS.art.includes("tile"))) {
    const tileColour = await pixelAt(page, at(3, 3).centerX, at(3, 3).centerY);
    const gapColour = await pixelAt(page, (at(3, 3).x + at(3, 3).width + at(3, 4).x) / 2,
                                    at(3, 3).centerY);
    assert.notDeepEqual(tileColour, gapColour, "the tile's picture is drawn over the board");
  }

  s = await until(page, (x) => x.idle, "the loop going idle", 3000);
  mkdirSync(out, { recursive: true });
  await page.screenshot({ path: join(out, "web-game.png") });
  await context.close();
  assert.deepEqual(pageErrors, [], "the page raised no uncaught errors");
});

test("the backend's own scene: touch drag, turn, options, best score kept, offline start", async () => {
  const { context, page, cdp } = await openPhone();
  await load(page, "?scene=WebDemo");

  const start = await state(page);
  assert.equal(start.scene, "WebDemo");
  assert.equal(start.screen.width, 1170, "the canvas is drawn in device pixels");
  assert.equal(start.screen.dragThreshold, 30, "the drag threshold scales with the pixel ratio");

  // A piece dragged onto an empty tile with a finger lands there, scores and shows.
  const first = await rectOf(page, "TileRow1Column1");
  const emptyLook = await pixelAt(page, first.centerX, first.centerY);
  const move = await placeOffer(page, cdp);
  assert.equal(move.tile.name, "TileRow1Column1", "the first empty tile takes the piece");
  await page.waitForTimeout(100);
  assert.notDeepEqual(await pixelAt(page, first.centerX, first.centerY), emptyLook,
                      "the placed piece is drawn on its tile");
  assert.ok(move.after.score > move.before.score, "the score rises after the drop");
  assert.ok(move.after.board[move.tile.r][move.tile.c] > 0,
            `tile ${move.tile.name} holds the dropped piece`);
  assert.ok(move.after.best >= move.after.score, "the best score follows the score");

  // A tap turns a two-cell piece a quarter turn (single pieces are placed until one is dealt).
  let s = await until(page, (x) => x.offer, "the next piece on offer");
  for (let i = 0; i < 6 && !s.offer.twoCell; ++i) {
    await placeOffer(page, cdp);
    s = await until(page, (x) => x.offer, "the next piece on offer");
  }
  assert.ok(s.offer.twoCell, "a two-cell piece was dealt within six moves");
  const turnBefore = s.offer.rotation;
  await page.touchscreen.tap(s.offer.rect.centerX, s.offer.rect.centerY);
  s = await until(page, (x) => x.offer && x.offer.rotation !== turnBefore, "the turn");
  assert.equal((s.offer.rotation - turnBefore + 360) % 360, 90, "one tap turns a quarter turn");

  // The options open with their control and close with theirs.
  await page.touchscreen.tap(s.controls.options.centerX, s.controls.options.centerY);
  s = await until(page, (x) => x.panels.includes("settings"), "the options panel");
  assert.ok(s.controls.close, "the options panel offers its close control");

  // Sharing: the screen is drawn off screen and read back; a browser without a share sheet for
  // files (Chromium on Linux) downloads it as a PNG of the screen's size, and copies the text.
  const hasShare = await page.evaluate(() => !!(navigator.canShare && navigator.share));
  assert.equal(hasShare, false, "Chromium on Linux offers no share sheet, so the fallback is tested");
  {
    const download = page.waitForEvent("download", { timeout: 5000 });
    await page.touchscreen.tap(s.controls.share.centerX, s.controls.share.centerY);
    const file = await download;
    assert.match(file.suggestedFilename(), /^Tessaly-.*\.png$/);
    const png = readFileSync(await file.path());
    assert.equal(png.subarray(1, 4).toString(), "PNG");
    assert.ok(png.length > 5000, "the picture holds the drawn screen, not a blank");
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)],
                     [s.screen.width, s.screen.height], "the picture has the screen's size");
    assert.match(await page.evaluate(() => window.tessaly.clipboard()), /^My Tessaly score: \d+$/);
  }
  await page.touchscreen.tap(s.controls.close.centerX, s.controls.close.centerY);
  s = await until(page, (x) => !x.panels.includes("settings"), "the options panel closing");

  // Once nothing moves, the page asks for no more frames.
  s = await until(page, (x) => x.idle, "the loop going idle", 3000);
  const drawn = s.framesDrawn;
  await page.waitForTimeout(400);
  assert.equal((await state(page)).framesDrawn, drawn, "an idle game draws no frames");

  // The page going to the background pauses the game (and its sound); coming back resumes it.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true,
                                                        get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  assert.equal(await page.evaluate(() => Module.tessaly.audio.state), "running",
               "the first touch let the sound start");
  await setHidden(true);
  s = await state(page);
  assert.equal(s.paused, true, "a hidden page pauses the game");
  assert.equal(await page.evaluate(() => Module.tessaly.audio.state === "running"), false,
               "a hidden page plays no sound");
  await setHidden(false);
  s = await state(page);
  assert.equal(s.paused, false, "a visible page resumes the game");

  mkdirSync(out, { recursive: true });
  await page.screenshot({ path: join(out, "web-demo.png") });

  // The best score survives a reload (kept in local storage).
  const best = s.best;
  assert.ok(best > 0);
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("tessaly.prefs")));
  assert.equal(stored.TopScore, best, "the store holds the best score");
  await load(page, "?scene=WebDemo");
  s = await state(page);
  assert.equal(s.best, best, "the best score is kept across a reload");
  assert.equal(s.score, 0, "a reload starts a new game");

  // Offline: the service worker serves the whole game from its cache.
  const workerReady = await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(() => true),
    new Promise((resolve) => setTimeout(() => resolve(false), 10000))]));
  assert.ok(workerReady, "the service worker is installed and active");
  await context.setOffline(true);
  await load(page, "?scene=WebDemo");
  assert.equal((await state(page)).best, best, "offline, the game starts with its best score");
  await context.setOffline(false);

  await context.close();
  assert.deepEqual(pageErrors, [], "the page raised no uncaught errors");
});

test("a damaged or full store: moved aside with an error line, and play goes on", async () => {
  const { context, page, cdp } = await openPhone();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.goto(origin + "/?scene=WebDemo");
  await page.waitForFunction(() => window.tessaly && window.tessaly.ready());

  // Unreadable: the whole item is kept aside and the game starts on a fresh store.
  await page.evaluate(() => localStorage.setItem("tessaly.prefs", "{not json"));
  await load(page, "?scene=WebDemo");
  assert.equal((await state(page)).best, 0, "a fresh store after an unreadable one");
  const aside = await page.evaluate(() => Object.keys(localStorage)
    .filter((k) => k.startsWith("tessaly.prefs.corrupt-")).map((k) => localStorage.getItem(k)));
  assert.deepEqual(aside, ["{not json"], "the unreadable store is kept aside, unchanged");
  assert.ok(errors.some((e) => e.includes("could not be read and was moved aside")), errors.join("\n"));

  // A value of the wrong kind: the other keys stay, the original is kept aside too.
  await page.evaluate(() => {
    for (const k of Object.keys(localStorage))
      localStorage.removeItem(k);
    localStorage.setItem("tessaly.prefs", JSON.stringify({ TopScore: 50, Bad: [1, 2] }));
  });
  errors.length = 0;
  await load(page, "?scene=WebDemo");
  assert.equal((await state(page)).best, 50, "the readable keys are kept");
  assert.ok(errors.some((e) => e.includes("ignoring key Bad")), errors.join("\n"));

  // Storage that refuses writes (full, or switched off): the game plays on, says so once a save.
  await page.evaluate(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (k === "tessaly.prefs")
        throw new DOMException("full", "QuotaExceededError");
      return setItem.call(this, k, v);
    };
  });
  errors.length = 0;
  let played = await state(page);
  for (let i = 0; i < 8 && played.score <= 50; ++i)
    played = (await placeOffer(page, cdp)).after;
  assert.ok(played.score > 50, "the game goes on placing pieces");
  assert.equal(played.best, played.score, "the new best score holds in memory");
  assert.ok(errors.some((e) => e.includes("could not write tessaly.prefs")), errors.join("\n"));
  const kept = await page.evaluate(() => JSON.parse(localStorage.getItem("tessaly.prefs")));
  assert.equal(kept.TopScore, 50, "the last good save is left in place");
  await context.close();
});
