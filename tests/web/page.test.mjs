// The page around the game in a real browser (see support.mjs), on the web backend's own scene
// (?scene=WebDemo): touch drags, taps, panels, sharing, the idle loop, pause, the store in local
// storage (kept, damaged, full), offline start and installing.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import {
  load, openPhone, pixelAt, placeOffer, rectOf, setPageHidden, state, until, useBrowser, web,
} from "./support.mjs";

useBrowser();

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

  mkdirSync(web.out, { recursive: true });
  await page.screenshot({ path: join(web.out, "web-demo.png") });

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
  assert.deepEqual(web.pageErrors, [], "the page raised no uncaught errors");
});

test("a damaged or full store: moved aside with an error line, and play goes on", async () => {
  const { context, page, cdp } = await openPhone();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.goto(web.origin + "/?scene=WebDemo");
  await page.waitForFunction(() => window.tessaly && window.tessaly.ready());

  // Unreadable: the whole item is kept aside and the game starts on a fresh store (with what it
  // held before the damage: nothing here).
  await page.evaluate(() => localStorage.setItem("tessaly.prefs", "{not json"));
  await load(page, "?scene=WebDemo");
  assert.equal((await state(page)).best, 0, "a fresh store after an unreadable one");
  const aside = await page.evaluate(() => Object.keys(localStorage)
    .filter((k) => k.startsWith("tessaly.prefs.corrupt-")).map((k) => localStorage.getItem(k)));
  assert.deepEqual(aside, ["{not json"], "the unreadable store is kept aside, unchanged");
  assert.ok(errors.some((e) => e.includes("could not be read whole")), errors.join("\n"));

  // A value of the wrong kind: the other keys stay, the original is kept aside too.
  await page.evaluate(() => {
    for (const k of Object.keys(localStorage))
      localStorage.removeItem(k);
    localStorage.setItem("tessaly.prefs", JSON.stringify({ TopScore: 50, Bad: [1, 2] }));
  });
  errors.length = 0;
  await load(page, "?scene=WebDemo");
  assert.equal((await state(page)).best, 50, "the readable keys are kept");
  assert.ok(errors.some((e) => e.includes("Bad held a list")), errors.join("\n"));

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

test("the page can be installed: manifest, icons of their stated sizes, service worker", async () => {
  const manifest = await (await fetch(web.origin + "/manifest.webmanifest")).json();
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "portrait");
  assert.equal(manifest.start_url, "./");
  for (const size of ["192x192", "512x512"])
    assert.ok(manifest.icons.some((i) => i.sizes === size && i.purpose.includes("any")),
              `an icon of ${size}`);
  assert.ok(manifest.icons.some((i) => i.purpose.includes("maskable")), "a maskable icon");
  for (const icon of manifest.icons) {
    const response = await fetch(`${web.origin}/${icon.src}`);
    assert.equal(response.status, 200, icon.src);
    assert.equal(response.headers.get("content-type"), "image/png", icon.src);
    const png = Buffer.from(await response.arrayBuffer());
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
  const { context, page } = await openPhone();
  await load(page);
  const scope = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.scope));
  assert.equal(scope, web.origin + "/");
  await context.close();
});
