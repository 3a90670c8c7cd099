// How the page loads on a phone (see support.mjs): the page and the program the only requests
// before the first frame (the page carries the rest, the first picture sheet included), the other
// sheet and the sounds after it, each file fetched once and compressed, no layout shift, a page
// the player can zoom, and a browser that decodes no MP3.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  load, openPhone, pixelsAgainstWhole, placeOffer, state, until, useBrowser, web,
} from "./support.mjs";

useBrowser();

// Sums the layout shifts the page sees from its very start.
const watchShifts = () => {
  window.layoutShift = 0;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries())
      window.layoutShift += e.value;
  }).observe({ type: "layout-shift", buffered: true });
};

test("a first visit: the page and the program before the first frame, the rest after it, each file once", async () => {
  const { context, page } = await openPhone();
  const fetched = [];
  page.on("response", (r) => fetched.push({ path: new URL(r.url()).pathname, status: r.status(),
                                           encoding: r.headers()["content-encoding"] }));
  await page.addInitScript(watchShifts);
  const sentBefore = web.sent.length;
  const firstFrame = await load(page);

  // The first sheet holds what the first screen draws; the other comes after the first frame.
  assert.deepEqual(await page.evaluate(() => [...Module.tessaly.drawnBeforeLoaded]), [],
                   "the first frame drew only pictures of the first sheet");
  await page.waitForFunction(() => Object.keys(Module.tessaly.images).length ===
                                   self.TESSALY_ASSETS.art.length, null, { timeout: 5000 });
  const art = fetched.filter((f) => f.path.startsWith("/art/")).map((f) => f.path);
  assert.deepEqual(art, ["/art/atlas-more.webp"],
                   "the first sheet comes inside the page, the second as a WebP file");
  // Before the first frame: the page (with its stylesheet, scripts, the program's JavaScript and
  // the first sheet inside it) and the program, asked for by the page's preload, once. The icons
  // and the manifest are the browser's own.
  const requests = await page.evaluate(() => performance.getEntriesByType("resource")
    .filter((e) => e.name.startsWith(location.origin))
    .map((e) => ({ path: new URL(e.name).pathname, start: e.startTime, by: e.initiatorType })));
  const early = requests.filter((r) => r.start < firstFrame && !r.path.startsWith("/icons/") &&
                                       r.path !== "/manifest.webmanifest");
  assert.deepEqual(early.map((r) => [r.path, r.by]), [["/tessaly.wasm", "link"]],
                   "only the program is fetched before the first frame, from the page's preload");
  assert.ok(requests.find((r) => r.path === "/art/atlas-more.webp").start >= firstFrame,
            "the second sheet after the first frame");
  for (const file of ["/", "/tessaly.wasm"])
    assert.match(fetched.find((f) => f.path === file)?.encoding ?? "none", /^(br|gzip)$/,
                 `${file} arrives compressed`);

  // The sounds are asked for only once the board is drawn, and play after the first touch.
  await page.waitForFunction(() => performance.getEntriesByType("resource")
    .filter((e) => e.name.includes("/sounds/")).length >= 9, null, { timeout: 5000 })
    .catch(() => {});  // the count below says what came
  const sounds = await page.evaluate(() => performance.getEntriesByType("resource")
    .filter((e) => e.name.includes("/sounds/")).map((e) => e.startTime));
  assert.equal(sounds.length, 9, "the nine sounds are fetched");
  assert.ok(sounds.every((t) => t >= firstFrame), `sounds from ${Math.min(...sounds)} ms, first frame at ${firstFrame} ms`);
  const s = await state(page);
  await page.touchscreen.tap(s.controls.options.centerX, s.controls.options.centerY);
  await until(page, (x) => x.soundsPlaying > 0, "a sound decoded from its MP3 playing");

  assert.equal(await page.evaluate(() => window.layoutShift), 0, "nothing moved while loading");

  // The offline copy is made from what the page loaded: the server sends no file twice.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => {
    const keys = await caches.keys();
    const cache = keys.length && await caches.open(keys[0]);
    return cache && (await cache.keys()).length === self.TESSALY_ASSETS.files.length;
  }, null, { timeout: 10000 });
  // Counted at the server, which sees the service worker's requests too. (The icons are the
  // browser's own: it fetches them for the tab and for the manifest.)
  const sent = web.sent.slice(sentBefore).filter((f) => f.bytes > 0 && !f.path.startsWith("/icons/"))
    .map((f) => f.path);
  assert.ok(sent.includes("/tessaly.wasm"));
  const twice = sent.filter((p, i) => sent.indexOf(p) !== i);
  assert.deepEqual(twice, [], "no file of the game is downloaded twice on a first visit");
  await context.close();
});

test("pictures drawn as nothing while on their way are painted where they lie once they come", async () => {
  const { context, page } = await openPhone();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route("**/art/atlas-more.webp", async (route) => { await held; await route.continue(); });
  await load(page, "?seed=7");
  let s = await until(page, (x) => x.offer && x.idle, "an idle board");
  await page.touchscreen.tap(s.controls.options.centerX, s.controls.options.centerY);
  s = await until(page, (x) => x.panels.includes("settings") && x.idle, "the settings panel");
  assert.ok((await page.evaluate(() => Module.tessaly.drawnBeforeLoaded.size)) > 0,
            "the panel draws pictures of the second sheet, still on its way");
  const painted = s.framesPainted;
  release();
  await page.waitForFunction(() => Object.keys(Module.tessaly.images).length ===
                                   self.TESSALY_ASSETS.art.length, null, { timeout: 10000 });
  await until(page, (x) => x.framesPainted > painted && x.idle, "the arrived pictures painted");
  assert.equal(await pixelsAgainstWhole(page), 0, "the canvas shows the arrived pictures");
  await context.close();
});

test("the player can zoom the page with two fingers, and one finger still drags pieces", async () => {
  const { context, page, cdp } = await openPhone();
  await load(page, "?scene=WebDemo");
  const viewport = await page.evaluate(
    () => document.querySelector('meta[name="viewport"]').content);
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);

  const scale = () => page.evaluate(() => window.visualViewport.scale);
  // Two fingers on the board moving apart (spread), then together (pinch).
  const pinch = async (from, to) => {
    const at = (d) => [{ x: 195 - d, y: 420, id: 1 }, { x: 195 + d, y: 420, id: 2 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(from) });
    for (let i = 1; i <= 10; ++i) {
      await cdp.send("Input.dispatchTouchEvent",
                     { type: "touchMove", touchPoints: at(from + (to - from) * i / 10) });
      await page.waitForTimeout(16);
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await page.waitForTimeout(200);
  };
  await pinch(15, 115);
  assert.ok(await scale() > 1.5, `two fingers spread zoom in (scale ${await scale()})`);
  await pinch(150, 5);
  assert.ok(Math.abs(await scale() - 1) < 0.01, `and pinched zoom back out (scale ${await scale()})`);

  const move = await placeOffer(page, cdp);
  assert.ok(move.after.score > move.before.score, "a one-finger drag still places a piece");
  assert.ok(Math.abs(await scale() - 1) < 0.01, "a drag neither zooms nor scrolls");
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  await context.close();
});

test("a browser that decodes no MP3: one line, no sound fetched, the game plays silent", async () => {
  const { context, page, cdp } = await openPhone();
  await page.addInitScript(() => {
    HTMLMediaElement.prototype.canPlayType = () => "";
  });
  const lines = [];
  page.on("console", (m) => lines.push(`${m.type()}: ${m.text()}`));
  const fetched = [];
  page.on("request", (r) => fetched.push(new URL(r.url()).pathname));
  await load(page, "?seed=5");
  const move = await placeOffer(page, cdp);
  assert.ok(move.after.score > move.before.score, "the game plays");
  assert.equal(move.after.soundsPlaying, 0);
  assert.deepEqual(lines.filter((l) => /sound|audio|mp3/i.test(l)),
                   ["log: Audio: the browser decodes no MP3; the game plays silent"]);
  assert.deepEqual(lines.filter((l) => l.startsWith("error")), []);
  assert.deepEqual(fetched.filter((p) => p.startsWith("/sounds/")), []);
  await context.close();
  assert.deepEqual(web.pageErrors, []);
});

test("a browser that decodes no WebP: both sheets come as PNG files and the board is drawn whole", async () => {
  const { context, page } = await openPhone();
  await page.addInitScript(() => {
    const decode = self.createImageBitmap;
    self.createImageBitmap = function (source, ...rest) {
      if (source instanceof Blob && source.type === "image/webp")
        return Promise.reject(new DOMException("no WebP here", "InvalidStateError"));
      return decode.call(self, source, ...rest);
    };
  });
  const fetched = [];
  page.on("request", (r) => fetched.push(new URL(r.url()).pathname));
  const lines = [];
  page.on("console", (m) => lines.push(`${m.type()}: ${m.text()}`));
  await load(page, "?seed=5");
  assert.deepEqual(await page.evaluate(() => [...Module.tessaly.drawnBeforeLoaded]), []);
  await page.waitForFunction(() => Object.keys(Module.tessaly.images).length ===
                                   self.TESSALY_ASSETS.art.length, null, { timeout: 5000 });
  assert.deepEqual(fetched.filter((p) => p.startsWith("/art/")).sort(),
                   ["/art/atlas-more.png", "/art/atlas-more.webp", "/art/atlas.png"]);
  assert.deepEqual(lines.filter((l) => l.startsWith("error")), []);
  await context.close();
});
