// The start in parts: the scene's components start over several tasks and only the shown
// language's texts are parsed, yet the first frame shows the whole board, and the language panel
// names every language and switches the texts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import {
  load, openPhone, pixelAt, rectOf, state, tapControl, until, useBrowser, web,
} from "./support.mjs";

useBrowser();

const texts = (language) => Object.fromEntries(
  readFileSync(join(import.meta.dirname, "../../data/i18n", language + ".txt"), "utf8")
    .split("\n").map((l) => l.match(/^\s*(@?[\w.-]+)\s*=\s*(.*?)\s*$/)).filter(Boolean)
    .map((m) => [m[1], m[2]]));
const languages = readdirSync(join(import.meta.dirname, "../../data/i18n"))
  .filter((f) => f.endsWith(".txt")).map((f) => f.slice(0, -4));

test("the first frame alone shows the whole board", async () => {
  const { context, page } = await openPhone();
  // No animation frame comes after the first frame: the canvas keeps what it drew.
  await page.addInitScript(() => {
    const next = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => (window.tessaly?.ready() ? 0 : next(f));
  });
  await load(page, "?seed=7");
  assert.equal((await state(page)).framesDrawn, 1);
  assert.equal(await page.evaluate(() => window.tessaly.text("TxtBestCaption")), "Best",
               "every component had started");
  for (let r = 1; r <= 5; ++r)
    for (let c = 1; c <= 5; ++c) {
      const t = await rectOf(page, `TileRow${r}Column${c}`);
      assert.notDeepEqual(await pixelAt(page, t.centerX, t.centerY), [0, 0, 0],
                          `tile ${r}, ${c} is drawn`);
    }
  await context.close();
});

test("a frame that comes before the first is shown is painted whole, and the page starts", async () => {
  const { context, page } = await openPhone();
  // The tasks that paint the first frame in parts are held back.
  await page.addInitScript(() => {
    window.heldParts = [];
    let module;
    Object.defineProperty(window, "Module", {
      get: () => module,
      set: (m) => {
        module = m;
        m.tessalyPaintPort = { postMessage: () => window.heldParts.push(1) };
      },
    });
  });
  await page.goto(web.origin + "/?seed=7");
  await page.waitForFunction(() => window.heldParts.length === 1, null, { timeout: 20000 });
  assert.equal(await page.evaluate(() => window.tessaly.ready()), false, "nothing shown yet");
  await page.evaluate(() => Module._tessaly_wake());
  await page.waitForFunction(() => window.tessaly.ready(), null, { timeout: 5000 });
  await page.evaluate(() => Module._tessaly_paint_part());  // the held part: nothing to paint
  const s = await until(page, (x) => x.offer && x.idle, "the first piece dealt");
  for (const name of ["TileRow1Column1", "TileRow5Column5"]) {
    const t = await rectOf(page, name);
    assert.notDeepEqual(await pixelAt(page, t.centerX, t.centerY), [0, 0, 0], `${name} is drawn`);
  }
  assert.equal(await page.evaluate(() => window.heldParts.length), 1, "no part painted after");
  assert.ok(s.framesPainted >= 1);
  await context.close();
});

test("the language panel names every language and switches the texts; a reload keeps the choice", async () => {
  const { context, page } = await openPhone();
  await load(page, "?seed=7");
  const text = (name) => page.evaluate((n) => window.tessaly.text(n), name);
  assert.equal(await text("TxtBestCaption"), texts("English").TxtBest);
  await tapControl(page, "options");
  await tapControl(page, "language");
  for (const language of languages)
    assert.equal(await text(language + "Label"), texts(language)["@native"], language);
  await tapControl(page, "language:Japanese");
  await until(page, (s) => s.language === "Japanese", "the texts in Japanese");
  assert.equal(await text("LanguageTitle"), texts("Japanese").TitleLanguage);
  assert.equal(await text("TxtBestCaption"), texts("Japanese").TxtBest);

  await load(page, "?seed=7");
  assert.equal((await state(page)).language, "Japanese");
  assert.equal(await text("TxtBestCaption"), texts("Japanese").TxtBest);
  await context.close();
});
