// The web build in a real browser: Debian's Chromium, headless, driven by Playwright. The page is
// served from build-web/site by our own static server on a phone-sized touch screen.
//  - The game: it draws its board where the game lays it out; the options open and close and
//    lead to the review card; the trash throws pieces away and, full, plays the ad card's video; a finger drags the pieces on offer onto it, merges score, a tap turns a pair, a full board
//    opens the game-over panel, whose screenshot and invitation are shared, and a reload finds the
//    best score kept.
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

// A phone: 390 x 844 CSS pixels at three device pixels each, touch only, in English unless told.
async function openPhone(locale = "en-US") {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    locale,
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
async function touchDrag(page, cdp, from, to, steps = 3) {
  const point = (p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(from)] });
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point(p)] });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

const centre = (r) => ({ x: r.centerX, y: r.centerY });

// The page as the browser shows it when another tab or app comes to the front, or back.
function setPageHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true,
                                                        get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// Taps the control of that id once it is on screen and has stopped moving (panels slide in).
async function tapControl(page, id, timeout = 5000) {
  let last = null;
  await until(page, (x) => {
    const r = x.controls[id];
    const still = r && last && Math.abs(r.x - last.x) < 0.5 && Math.abs(r.y - last.y) < 0.5;
    last = r || null;
    return still;
  }, `the control ${id} at rest`, timeout);
  await page.touchscreen.tap(last.centerX, last.centerY);
}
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

// --- playing the game through the page: moves chosen from the state hook, made with a finger.

const inside = (r, c) => r >= 0 && r < 5 && c >= 0 && c < 5;
const neighbours = (r, c) =>
  [[r - 1, c], [r + 1, c], [r, c - 1], [r, c + 1]].filter(([a, b]) => inside(a, b));

// Where the piece on offer can go, best first: towards equal levels when merges are wanted, away
// from them when the board is to fill up. Each move: the point to grab, the tile to drop on.
function rankMoves(s, wantMerge) {
  const b = s.board;
  const same = (r, c, level, skip) =>
    neighbours(r, c).filter(([a, d]) => !(skip && a === skip[0] && d === skip[1]) &&
                                        b[a][d] === level).length;
  const moves = [];
  for (let r = 0; r < 5; ++r)
    for (let c = 0; c < 5; ++c) {
      if (b[r][c] !== 0)
        continue;
      if (!s.offer.twoCell) {
        moves.push({ grab: centre(s.offer.rect), r, c, score: same(r, c, s.offer.levels[0]) });
        continue;
      }
      // The grabbed cell (piece1) lands on the tile; piece2 where it lies from piece1 on screen.
      const [c1, c2] = s.offer.cells;
      const dx = c2.rect.centerX - c1.rect.centerX, dy = c2.rect.centerY - c1.rect.centerY;
      const [dr, dc] = Math.abs(dx) > Math.abs(dy) ? [0, Math.sign(dx)] : [Math.sign(dy), 0];
      if (!inside(r + dr, c + dc) || b[r + dr][c + dc] !== 0)
        continue;
      moves.push({ grab: centre(c1.rect), r, c,
                   score: same(r, c, c1.level, [r + dr, c + dc]) +
                          same(r + dr, c + dc, c2.level, [r, c]) });
    }
  return moves.sort((x, y) => (wantMerge ? y.score - x.score : x.score - y.score));
}

const cellCount = (s) => s.board.flat().filter((v) => v > 0).length;

// Makes the best move that the game takes; returns the state once the game is at rest again.
async function playMove(page, cdp, tiles, wantMerge) {
  let s = await until(page, (x) => (x.offer && !x.merging) || x.panels.includes("gameover"),
                      "a piece on offer and the board at rest", 8000);
  if (s.panels.includes("gameover"))
    return s;
  // A pair that fits nowhere as it lies is turned until it fits (the game deals a pair only
  // where two neighbouring tiles are free).
  for (let turns = 0; turns < 3 && s.offer.twoCell && rankMoves(s, wantMerge).length === 0;
       ++turns) {
    const before = s.offer.rotation;
    await page.touchscreen.tap(s.offer.cells[0].rect.centerX, s.offer.cells[0].rect.centerY);
    s = await until(page, (x) => x.offer && x.offer.rotation !== before, "the pair turning");
  }
  for (const m of rankMoves(s, wantMerge).slice(0, 6)) {
    await touchDrag(page, cdp, m.grab, centre(tiles[m.r][m.c]));
    const after = await until(page, (x) => x.score !== s.score || cellCount(x) !== cellCount(s) ||
                                           (x.offer && x.offer.rect &&
                                            Math.abs(x.offer.rect.centerX - s.offer.rect.centerX) < 1 &&
                                            Math.abs(x.offer.rect.centerY - s.offer.rect.centerY) < 1),
                              "the drop settling");
    if (after.score !== s.score || cellCount(after) !== cellCount(s))
      return after;
  }
  assert.fail(`no move was taken; state ${JSON.stringify(s)}`);
}

// The mean colour of the middle half of a page rectangle, read back from the canvas.
function meanColour(page, rect) {
  return page.evaluate((r) => {
    const canvas = document.getElementById("game");
    const c = canvas.getBoundingClientRect();
    const k = canvas.width / c.width;
    const x = Math.floor((r.x + r.width / 4 - c.left) * k), y = Math.floor((r.y + r.height / 4 - c.top) * k);
    const w = Math.max(1, Math.floor(r.width / 2 * k)), h = Math.max(1, Math.floor(r.height / 2 * k));
    const d = canvas.getContext("2d").getImageData(x, y, w, h).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < d.length; i += 4)
      for (let j = 0; j < 3; ++j)
        sum[j] += d[i + j];
    return sum.map((v) => v / (d.length / 4));
  }, rect);
}
const colourDistance = (a, b) => a.reduce((t, v, i) => t + Math.abs(v - b[i]), 0);

test("the game on a phone: options, review, trash video, drops, merges, a turn, game over, sharing, best score", async () => {
  const { context, page, cdp } = await openPhone();
  const errors = [], infos = [];
  page.on("console", (m) => (m.type() === "error" ? errors : infos).push(m.text()));
  const firstFrameMs = await load(page, "?seed=7");
  let s = await state(page);
  assert.equal(s.scene, "GameScene");
  assert.equal(s.language, "English", "the browser's language picks the texts");
  assert.equal(s.score, 0);
  assert.equal(s.best, 0);
  assert.deepEqual(s.board, Array.from({ length: 5 }, () => [0, 0, 0, 0, 0]), "an empty board");

  // The 25 tiles lie in a 5 x 5 grid inside the screen, rows top down, columns left to right,
  // and every one is drawn (the canvas is cleared to black before each frame).
  const canvas = await page.evaluate(() => {
    const r = document.getElementById("game").getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
  const tiles = [];
  for (let r = 0; r < 5; ++r) {
    tiles.push([]);
    for (let c = 0; c < 5; ++c) {
      const name = `TileRow${r + 1}Column${c + 1}`;
      const t = await rectOf(page, name);
      assert.ok(t && t.active, `${name} exists and shows`);
      assert.ok(t.x >= canvas.left && t.x + t.width <= canvas.right + 0.5 && t.y >= canvas.top &&
                t.y + t.height <= canvas.bottom + 0.5, `${name} lies on the screen`);
      assert.notDeepEqual(await pixelAt(page, t.centerX, t.centerY), [0, 0, 0], `${name} is drawn`);
      tiles[r].push(t);
    }
  }
  assert.ok(tiles[0][0].centerX < tiles[0][4].centerX && tiles[0][0].centerY < tiles[4][0].centerY,
            "row 1 is the top row and column 1 the left column");

  // Once the first piece is dealt and nothing moves, the page asks for no more frames.
  s = await until(page, (x) => x.offer && x.idle, "the first piece on offer and an idle loop");
  await page.waitForTimeout(400);
  assert.equal((await state(page)).framesDrawn, s.framesDrawn, "an idle game draws no frames");

  // The options open with their control; from them the rate panel leads to the in-app review,
  // the local review card; the options close with their control.
  await tapControl(page, "options");
  s = await until(page, (x) => x.panels.includes("settings"), "the settings panel");
  await tapControl(page, "rate");
  s = await until(page, (x) => x.panels.includes("rate"), "the rate panel");
  await tapControl(page, "rate-review");
  s = await until(page, (x) => x.panels.includes("review"), "the review card");
  await tapControl(page, "review-star:5");
  await tapControl(page, "review-submit");
  s = await until(page, (x) => !x.panels.includes("review"), "the review sent");
  for (const panel of ["rate", "settings"]) {
    if (s.panels.includes(panel))
      await tapControl(page, panel === "rate" ? "rate-later" : "options-close");
    s = await until(page, (x) => !x.panels.includes(panel), `the ${panel} panel closing`);
  }
  s = await until(page, (x) => x.panels.length === 0 && x.offer && !x.merging, "play again");

  // The trash throws the piece on offer away twice; full, it offers a video: the local ad
  // network's card plays in the page, and watching it to the end empties the trash.
  for (const expected of [5, 10]) {
    await tapControl(page, "trash");
    s = await until(page, (x) => x.trash === expected && x.offer && !x.merging,
                    `the trash at ${expected} and a new piece on offer`);
  }
  await tapControl(page, "trash-video");
  s = await until(page, (x) => x.panels.includes("ad"), "the video card", 5000);
  // The video counts down on the real clock while the loop sleeps between its seconds.
  const videoStart = Date.now();
  await until(page, (x) => x.controls["ad-close"], "the end of the video", 12000);
  const videoSeconds = (Date.now() - videoStart) / 1000;
  assert.ok(videoSeconds > 4.5 && videoSeconds < 7,
            `the five-second video took ${videoSeconds.toFixed(1)} s of real time`);
  await tapControl(page, "ad-close");
  s = await until(page, (x) => !x.panels.includes("ad") && x.trash === 0 && x.offer && !x.merging,
                  "the card gone, the trash emptied and a piece on offer");

  // A finger drags the piece on offer onto the board.
  const emptyLook = await meanColour(page, tiles[2][2]);
  await touchDrag(page, cdp, s.offer.twoCell ? centre(s.offer.cells[0].rect) : centre(s.offer.rect),
                  centre(tiles[2][2]));
  s = await until(page, (x) => x.board[2][2] > 0, "the dropped piece on TileRow3Column3");
  // Without the pieces' pictures a piece and a tile are both plain white shapes.
  if (await page.evaluate(() => self.TESSALY_ASSETS.art.includes("piece1"))) {
    await page.waitForTimeout(100);
    assert.ok(colourDistance(await meanColour(page, tiles[2][2]), emptyLook) > 30,
              "the placed piece is drawn on its tile");
  }

  // Pieces placed next to equal levels merge and score; the first pair on offer is turned by a tap.
  let turned = false;
  for (let i = 0; i < 40 && s.score === 0; ++i) {
    s = await until(page, (x) => x.offer && !x.merging, "a piece on offer");
    if (s.offer.twoCell && !turned) {
      const before = s.offer.rotation;
      await page.touchscreen.tap(s.offer.cells[1].rect.centerX, s.offer.cells[1].rect.centerY);
      s = await until(page, (x) => x.offer && x.offer.rotation !== before, "the pair turning");
      assert.equal((before - s.offer.rotation + 360) % 360, 90, "a tap turns the pair a quarter");
      turned = true;
    }
    s = await playMove(page, cdp, tiles, true);
  }
  assert.ok(s.score > 0, "merges scored within 40 moves");
  s = await until(page, (x) => !x.merging, "the merges ending", 8000);

  // Then the board fills up, merges avoided, until the game is over.
  for (let i = 0; i < 60 && !s.panels.includes("gameover"); ++i)
    s = await playMove(page, cdp, tiles, false);
  s = await until(page, (x) => x.panels.includes("gameover"), "the game-over panel", 8000);
  assert.ok(turned, "a pair was dealt and turned on the way");
  assert.equal(cellCount(s), 25, "the game is over on a full board");
  assert.ok(s.score > 0 && s.best === s.score, "the game over stores the score as the best");
  // The game over takes its screenshot: the scene drawn off screen and read back.
  s = await until(page, (x) => x.screenshot, "the game-over screenshot");
  assert.deepEqual([s.screenshot.width, s.screenshot.height], [s.screen.width, s.screen.height],
                   "the screenshot has the screen's size");
  assert.ok(s.screenshot.drawn > 0.9, `the screenshot shows the scene (${s.screenshot.drawn})`);
  assert.deepEqual(errors.filter((e) => e.startsWith("Render:")), [], "no read-back failed");
  mkdirSync(out, { recursive: true });
  await page.waitForTimeout(600);
  await page.screenshot({ path: join(out, "web-game.png") });

  // The game-over panel shares the screenshot (Chromium on Linux has no share sheet: a PNG
  // download of the screen's size) and the invitation text (to the clipboard).
  const download = page.waitForEvent("download", { timeout: 8000 });
  await tapControl(page, "share-image");
  const file = await download;
  const png = readFileSync(await file.path());
  assert.equal(png.subarray(1, 4).toString(), "PNG");
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [s.screen.width, s.screen.height],
                   "the shared picture is the game-over screenshot");
  await tapControl(page, "share-text");
  await page.waitForFunction(() => window.tessaly.clipboard() !== "", null, { timeout: 5000 });
  const invitation = await page.evaluate(() => window.tessaly.clipboard());
  assert.match(invitation, /https?:\/\//, `the invitation carries the store links (${invitation})`);

  // Going to the background schedules the reminders; a page cannot show them, so each is a
  // log line.
  await setPageHidden(page, true);
  assert.equal((await state(page)).paused, true);
  await page.waitForTimeout(100);
  assert.equal(infos.filter((t) => t.startsWith("Notifications: ")).length, 8,
               "the eight reminders are written to the log");
  const analytics = await page.evaluate(() => JSON.parse(localStorage.getItem("tessaly.analytics")));
  assert.ok(analytics.userId, "the analytics sink holds the device's id");
  assert.deepEqual(analytics.events.map((e) => e.name.replace(/\d+$/, "")), ["Ads", "Start"],
                   "the sink holds the reward's and the game over's events");
  await setPageHidden(page, false);

  // A reload starts a new game and finds the best score kept (local storage).
  const best = s.best;
  await load(page, "?seed=7");
  s = await state(page);
  assert.equal(s.score, 0, "a reload starts a new game");
  assert.equal(cellCount(s), 0, "on an empty board");
  assert.equal(s.best, best, "the best score is kept across a reload");
  const shown = await page.evaluate(() => window.tessaly.text("TopScoreText"));
  assert.ok(shown && shown.replace(/\D/g, "") === String(best),
            `the top bar shows the best score (${shown})`);

  writeFileSync(join(out, "web-timing.json"),
                JSON.stringify({ firstFrameMs, viewport: "390x844@3" }, null, 2) + "\n");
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
  const setHidden = (hidden) => setPageHidden(page, hidden);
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

test("a phone in German gets the German interface on its first start", async () => {
  const { context, page } = await openPhone("de-DE");
  await load(page);
  assert.equal((await state(page)).language, "German");
  await context.close();
});

test("the page can be installed: manifest, icons of their stated sizes, service worker", async () => {
  const manifest = await (await fetch(origin + "/manifest.webmanifest")).json();
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "portrait");
  assert.equal(manifest.start_url, "./");
  for (const size of ["192x192", "512x512"])
    assert.ok(manifest.icons.some((i) => i.sizes === size && i.purpose.includes("any")),
              `an icon of ${size}`);
  assert.ok(manifest.icons.some((i) => i.purpose.includes("maskable")), "a maskable icon");
  for (const icon of manifest.icons) {
    const response = await fetch(`${origin}/${icon.src}`);
    assert.equal(response.status, 200, icon.src);
    assert.equal(response.headers.get("content-type"), "image/png", icon.src);
    const png = Buffer.from(await response.arrayBuffer());
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
  const { context, page } = await openPhone();
  await load(page);
  const scope = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.scope));
  assert.equal(scope, origin + "/");
  await context.close();
});
