// Touch and keys in the real game in a browser: a finger holds the dragged piece above itself and
// the tile under the piece takes it; the keyboard moves a focus, drops, opens and closes panels;
// the very first drop is heard.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  centre, fingerFor, load, openPhone, rectOf, state, touchDrag, TOUCH_LIFT, until, useBrowser, web,
} from "./support.mjs";

useBrowser();

const tileName = (r, c) => `TileRow${r + 1}Column${c + 1}`;
const point = (p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 });

test("a finger drags the piece held above it onto the tile under the piece", async () => {
  const { context, page, cdp } = await openPhone();
  await load(page, "?seed=3");
  const s = await until(page, (x) => x.offer && x.offer.rect && !x.merging, "a piece on offer");
  // A pair is grabbed by its first cell, which is what the tile takes.
  const heldRect = (x) => (x.offer.twoCell ? x.offer.cells[0].rect : x.offer.rect);
  const from = centre(heldRect(s));
  const under = await rectOf(page, tileName(2, 1));  // the finger ends here
  const above = await rectOf(page, tileName(1, 1));  // and the piece over this one
  const finger = { x: under.centerX, y: above.centerY + TOUCH_LIFT * heldRect(s).height };

  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(from)] });
  for (let i = 1; i <= 4; ++i) {
    const p = { x: from.x + (finger.x - from.x) * i / 4, y: from.y + (finger.y - from.y) * i / 4 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point(p)] });
  }
  // Held: the piece is drawn above the finger, not under it.
  const held = await until(page, (x) => x.offer && Math.abs(centre(heldRect(x)).x - finger.x) < 2,
                           "the piece following the finger");
  const lift = finger.y - centre(heldRect(held)).y;
  assert.ok(Math.abs(lift - TOUCH_LIFT * heldRect(s).height) < 3,
            `held ${lift.toFixed(1)} px above the finger`);
  assert.ok(Math.abs(centre(heldRect(held)).y - above.centerY) < 3, "the piece is over (1, 1)");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });

  const after = await until(page, (x) => x.board[1][1] > 0, "the piece on the tile under it");
  assert.equal(after.board[2][1], 0, "the tile under the finger stays empty");
  assert.deepEqual(web.pageErrors, []);
  await context.close();
});

test("the keyboard: arrows and Enter drop on the focused tile, Tab and Enter open the options, Escape closes them", async () => {
  // A desktop browser: a mouse and a keyboard.
  const context = await web.browser.newContext({ viewport: { width: 900, height: 800 } });
  const page = await context.newPage();
  page.on("pageerror", (e) => web.pageErrors.push(e.message));
  await load(page, "?seed=5");
  await until(page, (x) => x.offer && !x.merging, "a piece on offer");
  await page.locator("#game").focus().catch(() => {});

  // The first arrow puts the focus on the middle tile: its mark is drawn round that tile.
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowLeft");
  const tile = await rectOf(page, tileName(2, 1));
  await until(page, () => true, "a frame");
  let mark = await rectOf(page, "KeyFocus");
  for (let i = 0; i < 20 && Math.abs(mark.centerX - tile.centerX) > 1; ++i) {
    await page.waitForTimeout(50);
    mark = await rectOf(page, "KeyFocus");
  }
  assert.ok(Math.abs(mark.centerX - tile.centerX) < 1 && Math.abs(mark.centerY - tile.centerY) < 1,
            "the focus mark is on (2, 1)");

  // Enter drops the piece on offer there (a pair by its first cell).
  await page.keyboard.press("Enter");
  await until(page, (x) => x.board[2][1] > 0, "the piece dropped on (2, 1) by Enter");

  // Tab goes to the game's first control, the options; Enter opens the panel, Escape closes it.
  await page.keyboard.press("Tab");
  const options = (await state(page)).controls.options;
  mark = await rectOf(page, "KeyFocus");
  for (let i = 0; i < 20 && Math.abs(mark.centerX - options.centerX) > 1; ++i) {
    await page.waitForTimeout(50);
    mark = await rectOf(page, "KeyFocus");
  }
  assert.ok(Math.abs(mark.centerX - options.centerX) < 1, "the focus mark is on the options");
  await page.keyboard.press("Enter");
  await until(page, (x) => x.panels.includes("settings"), "the settings panel open");
  await page.keyboard.press("Escape");
  await until(page, (x) => !x.panels.includes("settings"), "the settings panel closed by Escape");
  assert.deepEqual(web.pageErrors, []);
  await context.close();
});

test("the first piece dropped is heard, though the sound starts only at the end of that touch", async () => {
  const { context, page, cdp } = await openPhone();
  // Every sound the page starts: the music loops, the game's effects do not.
  await page.addInitScript(() => {
    window.effectsStarted = 0;
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      if (!this.loop)
        window.effectsStarted += 1;
      return start.apply(this, args);
    };
  });
  await load(page, "?seed=3");
  await page.waitForFunction(() => Object.keys(Module.tessaly.sounds).length >= 9, null,
                             { timeout: 5000 });
  const s = await until(page, (x) => x.offer && x.offer.rect && !x.merging, "a piece on offer");
  assert.equal(await page.evaluate(() => Module.tessaly.audio), null, "no sound before a touch");
  // One drag onto the empty middle tile: the game takes its drop at the frame after the touch.
  await touchDrag(page, cdp, centre(s.offer.rect), fingerFor(await rectOf(page, tileName(2, 2))));
  await until(page, (x) => x.board[2][2] > 0, "the piece on the middle tile");
  await page.waitForFunction(() => window.effectsStarted > 0, null, { timeout: 2000 })
    .catch(() => {});
  assert.equal(await page.evaluate(() => window.effectsStarted), 1, "the drop's sound, once");
  assert.deepEqual(web.pageErrors, []);
  await context.close();
});
