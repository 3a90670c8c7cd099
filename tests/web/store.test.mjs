// The store in local storage when the page is open twice or the storage is full, and a damaged
// analytics record: what the player has earned is never set back, and each fault says so once.
import { test } from "node:test";
import assert from "node:assert/strict";
import { load, openPhone, placeOffer, setPageHidden, state, useBrowser, web } from "./support.mjs";

useBrowser();

const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem("tessaly.prefs")));
const elsewhere = (page) => page.evaluate(() => {
  const notice = document.getElementById("elsewhere");
  return !!notice && !notice.hidden;
});

test("two pages of one browser: one plays at a time, and the best score never falls", async () => {
  const { context, page: first, cdp } = await openPhone();
  await first.goto(web.origin + "/?scene=WebDemo");
  await first.evaluate(() => localStorage.setItem("tessaly.prefs", JSON.stringify({ TopScore: 0 })));
  await load(first, "?scene=WebDemo");

  // Another copy wrote a higher best and a key of its own since this page read the store: a
  // save of this page keeps both, and this page learns the best.
  await first.evaluate(() => localStorage.setItem("tessaly.prefs",
    JSON.stringify({ TopScore: 5000, Theirs: "kept" })));
  const move = await placeOffer(first, cdp);  // the score rises above the best read: a save
  assert.ok(move.after.score > 0 && move.after.score < 5000, JSON.stringify(move.after));
  let kept = await stored(first);
  assert.equal(kept.TopScore, 5000, "the best score never falls");
  assert.equal(kept.Theirs, "kept", "a key this page did not change is left as stored");
  assert.equal((await state(first)).best, 5000, "the page shows the best score stored");

  // A second page does not start the game: it says that the game is open elsewhere.
  const second = await context.newPage();
  await second.goto(web.origin + "/?scene=WebDemo");
  await second.waitForFunction(() => {
    const n = document.getElementById("elsewhere");
    return n && !n.hidden;
  });
  assert.match(await second.textContent("#elsewhere"), /Tessaly is open in another tab\./);
  assert.equal(await second.evaluate(() => window.tessaly.state()), null, "no game runs there");

  // "Play here" starts the game in the second page; the first stops and writes nothing more.
  await second.click("#play-here");
  await second.waitForFunction(() => window.tessaly && window.tessaly.ready(), null,
                               { timeout: 20000 });
  await first.waitForFunction(() => {
    const n = document.getElementById("elsewhere");
    return n && !n.hidden;
  });
  assert.equal((await state(second)).best, 5000, "the second page reads the stored best");
  await second.evaluate(() => {
    const s = JSON.parse(localStorage.getItem("tessaly.prefs"));
    s.Language = "German";
    localStorage.setItem("tessaly.prefs", JSON.stringify(s));
  });
  await setPageHidden(first, true);  // the first page's pause would save
  kept = await stored(second);
  assert.equal(kept.Language, "German", "the page that lost the play saved nothing");
  assert.ok(await elsewhere(first));

  // The first page takes the play back: it starts again from the store (a reload, which the
  // wait must see: the page before it was ready too).
  const reloaded = first.waitForEvent("load", { timeout: 20000 });
  await first.click("#play-here");
  await reloaded;
  await first.waitForFunction(() => window.tessaly && window.tessaly.ready(), null,
                              { timeout: 20000 });
  assert.equal((await state(first)).best, 5000);
  await second.waitForFunction(() => {
    const n = document.getElementById("elsewhere");
    return n && !n.hidden;
  });
  await context.close();
});

test("the notice of a game open elsewhere speaks the game's language", async () => {
  // The player's choice when the store holds one, else the browser's language as the game picks
  // it, else English; the texts are the game's own (data/i18n).
  const cases = [
    ["fr-FR", null, "fr", "Tessaly est ouvert dans un autre onglet.", "Jouer ici"],
    ["zh-TW", null, "zh-Hant", "Tessaly 已在另一個分頁中開啟。", "在這裡玩"],
    ["fr-FR", "Japanese", "ja", "Tessalyは別のタブで開いています。", "ここでプレイ"],
    ["sv-SE", null, "en", "Tessaly is open in another tab.", "Play here"],
  ];
  for (const [locale, chosen, lang, text, button] of cases) {
    const what = `${locale}, chosen ${chosen}`;
    const { context, page: first } = await openPhone(locale);
    if (chosen) {
      await first.goto(web.origin + "/?scene=WebDemo");
      await first.evaluate((c) =>
        localStorage.setItem("tessaly.prefs", JSON.stringify({ userlanguage: c })), chosen);
    }
    await load(first, "?scene=WebDemo");
    const second = await context.newPage();
    await second.goto(web.origin + "/?scene=WebDemo");
    await second.waitForFunction(() => {
      const n = document.getElementById("elsewhere");
      return n && !n.hidden;
    });
    assert.equal(await second.textContent("#elsewhere p"), text, what);
    assert.equal(await second.textContent("#play-here"), button, what);
    assert.equal(await second.getAttribute("#elsewhere", "lang"), lang, what);
    await context.close();
  }
});

test("a storage full from the start: what it holds is read, and saves go in once there is room", async () => {
  const { context, page, cdp } = await openPhone();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.goto(web.origin + "/?scene=WebDemo");
  await page.evaluate(() => localStorage.setItem("tessaly.prefs", JSON.stringify({ TopScore: 700 })));
  // Every write throws, as a full storage does, until the page lifts it.
  await page.addInitScript(() => {
    window.storageFull = true;
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (window.storageFull)
        throw new DOMException("full", "QuotaExceededError");
      return setItem.call(this, k, v);
    };
  });
  await load(page, "?scene=WebDemo");
  assert.equal((await state(page)).best, 700, "the stored best counts while the storage is full");

  await page.evaluate(() => {
    window.storageFull = false;
    localStorage.setItem("tessaly.prefs", JSON.stringify({ TopScore: 10 }));
    window.storageFull = true;
  });
  errors.length = 0;
  await load(page, "?scene=WebDemo");
  let played = await state(page);
  for (let i = 0; i < 8 && played.score <= 10; ++i)
    played = (await placeOffer(page, cdp)).after;
  await placeOffer(page, cdp);  // another failed save: said once
  assert.equal(errors.filter((e) => e.includes("could not write tessaly.prefs")).length, 1,
               errors.join("\n"));
  assert.equal((await stored(page)).TopScore, 10);

  await page.evaluate(() => { window.storageFull = false; });
  await setPageHidden(page, true);  // the pause saves
  const best = (await state(page)).best;
  assert.ok(best > 10);
  assert.equal((await stored(page)).TopScore, best, "the save after room was made wrote it");
  await context.close();
});

test("a damaged analytics record is set aside once, with one line", async () => {
  const { context, page } = await openPhone();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  // A file of the site that runs no game, to write the record before the game reads it.
  await page.goto(web.origin + "/manifest.webmanifest");
  await page.evaluate(() => localStorage.setItem("tessaly.analytics", '{"userProperties":1}'));
  await load(page);
  const said = (list) => list.filter((e) => e.includes("Analytics: the recorded events"));
  // The analytics service starts a moment after the first frame.
  for (let i = 0; i < 100 && said(errors).length === 0; ++i)
    await page.waitForTimeout(50);
  await page.waitForTimeout(500);
  assert.equal(said(errors).length, 1, errors.join("\n"));
  assert.ok(!errors.some((e) => e.includes("routine stopped")), errors.join("\n"));
  const aside = await page.evaluate(() => Object.keys(localStorage)
    .filter((k) => k.startsWith("tessaly.analytics.corrupt-")).map((k) => localStorage.getItem(k)));
  assert.deepEqual(aside, ['{"userProperties":1}']);
  errors.length = 0;
  await load(page);
  await page.waitForFunction(() => localStorage.getItem("tessaly.analytics") !== null);
  await page.waitForTimeout(500);
  assert.deepEqual(said(errors), [], "repaired: the next start finds a record it can use");
  await context.close();
});
