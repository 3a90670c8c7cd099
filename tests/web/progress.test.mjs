// What the game remembers in a browser: the statistics survive a reload and show in their
// panel; reduced motion follows the system's preference until the player sets it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { load, openPhone, state, tapControl, until, useBrowser } from "./support.mjs";

useBrowser();

test("the statistics of a finished game are kept across a reload and shown in their panel", async () => {
  const { context, page } = await openPhone();
  await load(page, "?seed=5");
  let s = await until(page, (x) => x.stats, "the statistics");
  assert.equal(s.stats.gamesPlayed, 0);
  assert.equal(s.hint !== undefined, true, "the state names the hint shown");
  await tapControl(page, "options");
  await tapControl(page, "settings-restart");  // ends the game in progress as a game over
  s = await until(page, (x) => x.stats && x.stats.gamesPlayed === 1, "the game counted");

  await page.reload();
  await page.waitForFunction(() => window.tessaly && window.tessaly.ready(), null,
                             { timeout: 20000 });
  s = await until(page, (x) => x.stats, "the statistics after the reload");
  assert.equal(s.stats.gamesPlayed, 1, "kept in local storage");
  await tapControl(page, "options");
  await tapControl(page, "stats");
  s = await until(page, (x) => x.panels.includes("stats"), "the statistics panel");
  assert.equal(s.statsShown[0], "1", "games played on the panel");
  await tapControl(page, "stats-close");
  await until(page, (x) => !x.panels.includes("stats"), "the panel closed");
  await context.close();
});

test("reduced motion follows the system's preference, and the switch overrides it", async () => {
  for (const reduce of [false, true]) {
    const { context, page } = await openPhone();
    await page.emulateMedia({ reducedMotion: reduce ? "reduce" : "no-preference" });
    await load(page);
    let s = await until(page, (x) => x.reducedMotion !== undefined, "the state");
    assert.equal(s.reducedMotion, reduce);
    await tapControl(page, "options");
    await tapControl(page, "reduced-motion");
    s = await until(page, (x) => x.reducedMotion === !reduce, "the switch turned");
    await context.close();
  }
});
