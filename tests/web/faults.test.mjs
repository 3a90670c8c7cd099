// What the browser build does when its storage, its screen or another tab goes against it: the
// store cleared under the game, damaged, full, or holding values of the wrong kind; the screen
// changing hundreds of times during drags; a tab that lost the play to another; and the smaller
// faults of a visit (an uncancelable touchmove, the offline tab icon, a quota too small for the
// offline copy, analytics with storage full at the start, a damaged statistic, a negative best).
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  centre, fingerFor, load, openPhone, rectOf, state, tapControl, touchDrag, until, useBrowser, web,
} from "./support.mjs";

useBrowser();

const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem("tessaly.prefs")));
const asideCopies = (page) => page.evaluate(() => Object.keys(localStorage)
  .filter((k) => k.startsWith("tessaly.prefs.corrupt-")).length);
const cellCount = (s) => s.board.flat().filter((v) => v > 0).length;
const tileName = (r, c) => `TileRow${r + 1}Column${c + 1}`;

// The page's error lines, as the console shows them.
function errorsOf(page) {
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  return errors;
}

// Opens the site once (a file of it that runs no game) to set the store before the game reads it.
async function withStore(page, text) {
  await page.goto(web.origin + "/manifest.webmanifest");
  await page.evaluate((t) => {
    localStorage.clear();
    localStorage.setItem("tessaly.prefs", t);
  }, text);
}

// Drags the piece on offer of the game onto the first empty tile that takes it.
async function dropOffer(page, cdp) {
  const s = await until(page, (x) => x.offer && x.offer.rect && !x.merging, "a piece on offer");
  const grab = centre(s.offer.twoCell ? s.offer.cells[0].rect : s.offer.rect);
  for (let r = 0; r < 5; ++r)
    for (let c = 0; c < 5; ++c) {
      if (s.board[r][c] !== 0)
        continue;
      await touchDrag(page, cdp, grab, fingerFor(await rectOf(page, tileName(r, c))));
      const after = await until(page, (x) => x.framesDrawn > s.framesDrawn + 2 && !x.merging,
                                "the drop settling");
      if (cellCount(after) !== cellCount(s) || after.score !== s.score)
        return after;
    }
  assert.fail("the piece on offer fitted nowhere");
}

test("storage cleared under the game: what the page holds is written back, with one line", async () => {
  const { context, page, cdp } = await openPhone();
  const errors = errorsOf(page);
  await withStore(page, JSON.stringify({ TopScore: 60, Music: 0, Sound: 1, HintsSeen: 63,
                                         StatsGamesPlayed: 3, userlanguage: "English" }));
  await load(page, "?seed=7");
  await page.evaluate(() => localStorage.clear());
  for (let i = 0; i < 3; ++i)
    await dropOffer(page, cdp);
  const kept = await stored(page);
  for (const [key, value] of [["TopScore", 60], ["Music", 0], ["HintsSeen", 63],
                              ["StatsGamesPlayed", 3], ["userlanguage", "English"]])
    assert.equal(kept[key], value, `${key} written back`);
  assert.ok(kept.SavedGame, "and the game in play");
  assert.equal(errors.filter((e) => e.includes("was removed from local storage")).length, 1,
               errors.join("\n"));
  await load(page, "?seed=7");
  assert.equal((await state(page)).best, 60);
  await context.close();
});

test("a truncated store with storage full keeps the original and what it holds before the cut", async () => {
  const { context, page } = await openPhone();
  const errors = errorsOf(page);
  const truncated = '{"TopScore":170,"Music":0,"userlanguage":"Engl';
  await withStore(page, truncated);
  await page.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException("full", "QuotaExceededError");
    };
  });
  await load(page, "?scene=WebDemo");
  assert.equal((await state(page)).best, 170, "the best read before the cut");
  assert.equal(await page.evaluate(() => localStorage.getItem("tessaly.prefs")), truncated,
               "the original stays where it was");
  assert.equal(await asideCopies(page), 0);
  const said = errors.filter((e) => e.includes("tessaly.prefs could not be read whole"));
  assert.equal(said.length, 1, errors.join("\n"));
  assert.match(said[0], /no room to keep the original aside/);
  assert.doesNotMatch(said[0], /kept as/);
  await context.close();
});

test("a lone surrogate, or a value of the wrong kind, costs only its key, and is mended once", async () => {
  const cases = [
    // As JSON.stringify writes a lone surrogate: only that key goes.
    ['{"TopScore":60,"userlanguage":"\\ud800","Music":1,"HintsSeen":7}', 60,
     { TopScore: 60, Music: 1, HintsSeen: 7 }],
    // A growing key holding its number as a text is read as that number and never falls.
    ['{"TopScore":"600","Music":1}', 600, { TopScore: 600, Music: 1 }],
    ['{"TopScore":60.5,"Music":1}', 60, { TopScore: 60, Music: 1 }],
    ['{"TopScore":1e30,"Music":1}', 0, { Music: 1 }],
    ['{"TopScore":null,"Music":1}', 0, { Music: 1 }],
    ['{"TopScore":-5,"Music":1}', 0, { Music: 1 }],
  ];
  for (const [text, best, mended] of cases) {
    const { context, page } = await openPhone();
    const errors = errorsOf(page);
    await withStore(page, text);
    await load(page, "?scene=WebDemo");
    const s = await state(page);
    assert.equal(s.best, best, text);
    assert.equal(await page.evaluate(() => window.tessaly.text("BestText")) || "", "Best " + best,
                 text);
    const kept = await stored(page);
    for (const key of Object.keys(mended))
      assert.equal(kept[key], mended[key], `${text}: ${key}`);
    assert.equal(errors.length, 1, `${text}: one line\n${errors.join("\n")}`);
    // The next starts find it mended: no line, no new copy aside.
    await load(page, "?scene=WebDemo");
    await load(page, "?scene=WebDemo");
    assert.equal(await asideCopies(page), 1, `${text}: one copy of the original`);
    assert.equal(errors.length, 1, `${text}: said once\n${errors.join("\n")}`);
    await context.close();
  }
});

test("the screen changing 300 times during drags: the piece on offer always comes back to its slot", async () => {
  const { context, page, cdp } = await openPhone();
  await load(page, "?seed=7");
  let s = await until(page, (x) => x.offer && x.offer.rect && !x.merging, "a piece on offer");
  const shapes = [
    { width: 390, height: 844, deviceScaleFactor: 3, screenOrientation: { type: "portraitPrimary", angle: 0 } },
    { width: 844, height: 390, deviceScaleFactor: 3, screenOrientation: { type: "landscapePrimary", angle: 90 } },
    { width: 360, height: 640, deviceScaleFactor: 2, screenOrientation: { type: "portraitPrimary", angle: 0 } },
    { width: 600, height: 500, deviceScaleFactor: 1, screenOrientation: { type: "landscapePrimary", angle: 90 } },
  ];
  const point = (p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 });
  let dragging = false;
  for (let i = 0; i < 300; ++i) {
    await cdp.send("Emulation.setDeviceMetricsOverride", { mobile: true, ...shapes[i % 4] });
    if (i % 3 === 0) {
      // A drag begun on this screen and let go on another, off the board.
      if (dragging) {
        await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      } else {
        const now = await state(page);
        if (now && now.offer && now.offer.rect) {
          const from = centre(now.offer.twoCell ? now.offer.cells[0].rect : now.offer.rect);
          await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(from)] });
          await cdp.send("Input.dispatchTouchEvent",
                         { type: "touchMove", touchPoints: [point({ x: from.x - 40, y: from.y - 120 })] });
        }
      }
      dragging = !dragging;
    }
    await page.waitForTimeout(15);
  }
  if (dragging)
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.send("Emulation.setDeviceMetricsOverride", { mobile: true, ...shapes[0] });
  s = await until(page, (x) => x.offer && x.offer.rect && !x.merging && x.idle, "the game at rest");
  const canvas = await page.evaluate(() => {
    const r = document.getElementById("game").getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
  const rect = s.offer.twoCell ? s.offer.cells[0].rect : s.offer.rect;
  assert.ok(rect.x >= canvas.left - 1 && rect.x + rect.width <= canvas.right + 1 &&
            rect.y >= canvas.top - 1 && rect.y + rect.height <= canvas.bottom + 1,
            `the piece on offer lies on the canvas: ${JSON.stringify(rect)} in ${JSON.stringify(canvas)}`);
  const after = await dropOffer(page, cdp);
  assert.ok(cellCount(after) > cellCount(s), "and it can be dragged onto the board");
  await context.close();
});

test("a tab that lost the play to another takes no input while its notice shows", async () => {
  const context = await web.browser.newContext({ viewport: { width: 900, height: 800 } });
  const first = await context.newPage();
  await load(first, "?seed=5");
  const before = await until(first, (x) => x.offer && !x.merging, "a piece on offer");
  const second = await context.newPage();
  await second.goto(web.origin + "/?seed=5");
  await second.waitForSelector("#play-here");
  await second.click("#play-here");
  await first.waitForFunction(() => {
    const n = document.getElementById("elsewhere");
    return n && !n.hidden;
  });
  await first.bringToFront();
  for (const key of ["ArrowDown", "ArrowLeft", "Enter", "ArrowUp", "Enter", " ", "Tab", "Enter"])
    await first.keyboard.press(key);
  // A press on the canvas itself (under the notice) goes nowhere either.
  await first.evaluate(() => {
    const canvas = document.getElementById("game");
    const r = canvas.getBoundingClientRect();
    for (const type of ["pointerdown", "pointermove", "pointerup"])
      canvas.dispatchEvent(new PointerEvent(type, { clientX: r.left + r.width / 2,
                                                     clientY: r.top + r.height / 2,
                                                     pointerId: 1, bubbles: true }));
  });
  await first.waitForTimeout(500);
  const after = await state(first);
  assert.deepEqual(after.board, before.board, "no piece dropped under the notice");
  assert.deepEqual(after.panels, before.panels, "no panel opened");
  await context.close();
});

test("an uncancelable touchmove (the browser scrolls or zooms) is never cancelled", async () => {
  const { context, page } = await openPhone();
  await page.addInitScript(() => {
    window.cancelledUncancelable = 0;
    const preventDefault = Event.prototype.preventDefault;
    Event.prototype.preventDefault = function () {
      if (this.type === "touchmove" && !this.cancelable)
        window.cancelledUncancelable += 1;
      return preventDefault.call(this);
    };
  });
  await load(page, "?seed=7");
  await page.evaluate(() => {
    const canvas = document.getElementById("game");
    const touch = new Touch({ identifier: 1, target: canvas, clientX: 100, clientY: 100 });
    for (const cancelable of [false, true])
      canvas.dispatchEvent(new TouchEvent("touchmove", { cancelable, bubbles: true,
                                                         touches: [touch] }));
  });
  assert.equal(await page.evaluate(() => window.cancelledUncancelable), 0);
  await context.close();
});

test("offline, the start fetches nothing that fails (the tab's icon included)", async () => {
  const { context, page } = await openPhone();
  const failed = [];
  page.on("requestfailed", (r) => failed.push(r.url()));
  const errors = errorsOf(page);
  await load(page, "?scene=WebDemo");
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until(page, () => true, "a frame");
  await page.waitForFunction(async () => (await caches.keys()).length > 0);
  await context.setOffline(true);
  failed.length = 0;
  errors.length = 0;
  await load(page, "?scene=WebDemo");
  await page.waitForTimeout(500);
  assert.deepEqual(failed, [], "nothing failed to load offline");
  assert.deepEqual(errors.filter((e) => !e.includes("Analytics")), [], errors.join("\n"));
  await context.close();
});

test("a quota too small for the offline copy: the page says it plays online only", async () => {
  const { context, page, cdp } = await openPhone();
  const errors = errorsOf(page);
  await page.goto(web.origin + "/manifest.webmanifest");
  await cdp.send("Storage.overrideQuotaForOrigin", { origin: web.origin, quotaSize: 64 * 1024 });
  await load(page, "?scene=WebDemo");
  await page.waitForFunction(() => true);
  for (let i = 0; i < 100 && !errors.some((e) => e.includes("Offline play")); ++i)
    await page.waitForTimeout(100);
  assert.equal(errors.filter((e) => e.includes("could not be kept for offline play")).length, 1,
               errors.join("\n"));
  await context.close();
});

test("storage full at the start: analytics start anyway, and record the device once there is room", async () => {
  const { context, page } = await openPhone();
  const errors = errorsOf(page);
  await page.addInitScript(() => {
    window.storageFull = true;
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (window.storageFull)
        throw new DOMException("full", "QuotaExceededError");
      return setItem.call(this, k, v);
    };
  });
  await load(page, "?seed=7");
  for (let i = 0; i < 40 && !errors.some((e) => e.includes("Analytics")); ++i)
    await page.waitForTimeout(50);
  assert.ok(!errors.some((e) => e.includes("dependencies")), errors.join("\n"));
  await page.evaluate(() => { window.storageFull = false; });
  // A video's reward is an analytics event.
  for (const expected of [5, 10]) {
    await tapControl(page, "trash");
    await until(page, (x) => x.trash === expected && x.offer && !x.merging, `the trash at ${expected}`);
  }
  // The ad network's first videos load a moment after the start: tapped until one plays.
  for (let i = 0; i < 20 && !(await state(page)).panels.includes("ad"); ++i) {
    await tapControl(page, "trash-video");
    await until(page, (x) => x.panels.includes("ad"), "the video card", 1000).catch(() => {});
  }
  await until(page, (x) => x.controls["ad-close"], "the end of the video", 12000);
  await tapControl(page, "ad-close");
  await until(page, (x) => x.trash === 0, "the reward");
  const record = await page.evaluate(() => JSON.parse(localStorage.getItem("tessaly.analytics")));
  assert.ok(record && record.userId, `the device's id recorded: ${JSON.stringify(record)}`);
  assert.ok(record.events.some((e) => e.name.startsWith("Ads")), JSON.stringify(record));
  await context.close();
});

test("a damaged statistic is said once, however often the state hook is read", async () => {
  const { context, page } = await openPhone();
  const errors = errorsOf(page);
  await withStore(page, JSON.stringify({ StatsRecentScores: "10,x,30" }));
  await load(page, "?seed=7");
  for (let i = 0; i < 5; ++i)
    await state(page);
  assert.equal(errors.filter((e) => e.includes("left out damaged entries")).length, 1,
               errors.join("\n"));
  await context.close();
});

test("a best below 0 is no best: the game shows none", async () => {
  const { context, page } = await openPhone();
  await withStore(page, JSON.stringify({ TopScore: -5 }));
  await load(page, "?seed=7");
  assert.equal((await state(page)).best, 0);
  await context.close();
});
