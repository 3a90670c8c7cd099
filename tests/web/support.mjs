// What the browser tests share: our static server on a free port, Debian's Chromium headless
// (found on PATH, or CHROMIUM=...), a phone-sized touch screen, the page's state hook, and
// fingers: touch drags through real touch events, taps.
//   TESSALY_WEB_SITE   the built site (default: build-web/site of the repository)
//   TESSALY_WEB_OUT    where screenshots and timings go (default: build-web/)
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { delimiter, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "../../web/serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, "../..");
const site = resolve(process.env.TESSALY_WEB_SITE || join(repo, "build-web/site"));
const out = resolve(process.env.TESSALY_WEB_OUT || join(repo, "build-web"));

// The Chromium the tests run (null when there is none), for a test that starts one of its own.
export function chromiumPath() {
  return findChromium();
}

function findChromium() {
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter))
    for (const name of ["chromium", "chromium-browser", "google-chrome"])
      if (dir && existsSync(join(dir, name)))
        return join(dir, name);
  return null;
}

// What the tests of one file share: the server, the browser, and the page errors seen.
// web.sent: every answer of the server ({path, bytes, encoding}, bytes 0 for a 304), newest last.
export const web = { origin: null, browser: null, out, pageErrors: [], sent: [] };
let server;

// Starts the static server and Chromium before the file's tests, and stops them after.
export function useBrowser() {
  before(async () => {
    // Missing pieces fail the run with what to do, never a silent skip.
    assert.ok(existsSync(join(site, "tessaly.wasm")),
              `no web build in ${site}: run "make web-build" (needs emscripten)`);
    const executablePath = findChromium();
    assert.ok(executablePath, "no chromium on PATH: install Debian's chromium (or set CHROMIUM)");
    server = await serve({ dir: site, port: 0, quiet: true,
                           onSent: (path, bytes, encoding) => web.sent.push({ path, bytes, encoding }) });
    web.origin = `http://127.0.0.1:${server.address().port}`;
    web.browser = await chromium.launch({
      executablePath,
      // This machine has no network beyond loopback; Chromium's own background traffic only fails.
      args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--no-first-run"],
    });
  });

  after(async () => {
    await web.browser?.close();
    server?.close();
  });
}

// A phone: 390 x 844 CSS pixels at three device pixels each, touch only, in English unless told.
export async function openPhone(locale = "en-US") {
  const context = await web.browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    locale,
  });
  const page = await context.newPage();
  page.on("pageerror", (e) => web.pageErrors.push(e.message));
  return { context, page, cdp: await context.newCDPSession(page) };
}

export async function load(page, query = "") {
  await page.goto(web.origin + "/" + query);
  await page.waitForFunction(() => window.tessaly && window.tessaly.ready(), null,
                             { timeout: 20000 });
  return page.evaluate(() => window.tessaly.firstFrameMs());
}

export const state = (page) => page.evaluate(() => window.tessaly.state());
export const rectOf = (page, name) => page.evaluate((n) => window.tessaly.rect(n), name);

// Waits until check(state) holds; fails with the last state seen.
export async function until(page, check, what, timeout = 5000) {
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
export async function touchDrag(page, cdp, from, to, steps = 3) {
  const point = (p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(from)] });
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point(p)] });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

export const centre = (r) => ({ x: r.centerX, y: r.centerY });

// In the game a finger holds a dragged piece three quarters of the piece's height above itself,
// and the tile under the piece takes it (the backend's own scene drags with no offset). Pieces are 170 / 180 of a tile: where the finger goes to bring a piece
// over the tile of that rectangle.
export const TOUCH_LIFT = 0.75;
export const fingerFor = (tile) => ({ x: tile.centerX,
                                      y: tile.centerY + TOUCH_LIFT * tile.height * 170 / 180 });

// The page as the browser shows it when another tab or app comes to the front, or back.
export function setPageHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true,
                                                        get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// Taps the control of that id once it is on screen and has stopped moving (panels slide in).
export async function tapControl(page, id, timeout = 5000) {
  let last = null;
  await until(page, (x) => {
    const r = x.controls[id];
    const still = r && last && Math.abs(r.x - last.x) < 0.5 && Math.abs(r.y - last.y) < 0.5;
    last = r || null;
    return still;
  }, `the control ${id} at rest`, timeout);
  await page.touchscreen.tap(last.centerX, last.centerY);
}
export const filled = (s) => s.board.flat().filter((v) => v > 0).length;

// The empty tiles of the board, scanned from the top left, by their object names.
export function emptyTiles(s) {
  const names = [];
  s.board.forEach((row, r) => row.forEach((v, c) => {
    if (v === 0)
      names.push({ r, c, name: `TileRow${r + 1}Column${c + 1}` });
  }));
  return names;
}

// Drags the piece on offer onto the first empty tile where it lands; returns the new state.
export async function placeOffer(page, cdp) {
  const before = await until(page, (s) => s.offer && s.offer.rect, "a piece on offer");
  for (const tile of emptyTiles(before)) {
    const target = await rectOf(page, tile.name);
    await touchDrag(page, cdp, centre(before.offer.rect), centre(target));
    // The game takes the touches at its next frame: a state before it shows the piece at rest.
    const dragged = (await state(page)).framesDrawn;
    const s = await until(page, (x) => x.framesDrawn > dragged &&
                                       (filled(x) !== filled(before) || x.score !== before.score ||
                                        (x.offer && x.offer.rect &&
                                         Math.abs(x.offer.rect.centerX - before.offer.rect.centerX) < 1)),
                          "the drop settling");
    if (s.score !== before.score)
      return { before, after: s, tile };
  }
  assert.fail("the piece on offer fitted on no empty tile");
}

// The colour drawn at a page point, read back from the canvas.
export function pixelAt(page, x, y) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById("game");
    const r = canvas.getBoundingClientRect();
    const cx = Math.floor((px - r.left) * canvas.width / r.width);
    const cy = Math.floor((py - r.top) * canvas.height / r.height);
    return Array.from(canvas.getContext("2d").getImageData(cx, cy, 1, 1).data.slice(0, 3));
  }, [x, y]);
}

// --- playing the game through the page: moves chosen from the state hook, made with a finger.

// The mean colour of the middle half of a page rectangle, read back from the canvas.
export function meanColour(page, rect) {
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
// How far apart two colours are (sum of the channels' differences).
export const colourDistance = (a, b) => a.reduce((t, v, i) => t + Math.abs(v - b[i]), 0);

// The canvas's pixels that differ from what a frame painted whole shows: the page is asked to
// paint its next frame whole (as after the browser gave the canvas back blank), which it does
// once woken. 0 when the frames painted in parts left the canvas as it should be.
export async function pixelsAgainstWhole(page) {
  await page.evaluate(() => {
    const c = document.getElementById("game");
    window.paintedInParts = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  });
  const { framesPainted } = await state(page);
  await page.evaluate(() => { Module.tessaly.canvasVersion += 1; Module._tessaly_wake(); });
  await until(page, (x) => x.framesPainted > framesPainted && x.idle, "the canvas painted whole");
  return page.evaluate(() => {
    const c = document.getElementById("game");
    const whole = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    // A shade of difference is the browser's smoothing of a soft edge that a repainted part's
    // edge crosses (the best score's rounded badge under the score's part): it shows nothing. A
    // part left stale differs by far more.
    let n = 0;
    for (let i = 0; i < whole.length; ++i)
      n += Math.abs(whole[i] - window.paintedInParts[i]) > 2 ? 1 : 0;
    return n;
  });
}
