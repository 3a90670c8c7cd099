// The page's own lines speak the game's language before the game runs: the loading line while the
// program is on its way, and the message of a browser without WebAssembly. The language is the one
// the player chose, else the browser's, else English, as for the notice of a game open elsewhere.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, useBrowser, web } from "./support.mjs";

useBrowser();

// The status line and its language once the page's script has run.
async function statusLine(page, query = "") {
  await page.goto(web.origin + "/" + query, { waitUntil: "domcontentloaded" });
  return page.evaluate(() => {
    const s = document.getElementById("status");
    return { text: s.textContent, lang: s.lang };
  });
}

test("the loading line is in the game's language while the program is on its way", async () => {
  const cases = [
    // browser, stored choice, the line's language, the line
    ["fr-FR", null, "fr", "Chargement…"],
    ["en-US", "German", "de", "Wird geladen…"],
    ["zh-TW", null, "zh-Hant", "載入中…"],
    ["sv-SE", null, "en", "Loading…"],  // a language without texts: English
  ];
  for (const [locale, chosen, lang, text] of cases) {
    const what = `${locale}, chosen ${chosen}`;
    const { context, page } = await openPhone(locale);
    if (chosen) {
      await page.addInitScript((c) => localStorage.setItem("tessaly.prefs",
                                                            JSON.stringify({ userlanguage: c })),
                               chosen);
    }
    // The program never comes: the page stays at its loading line.
    await page.route("**/tessaly.wasm", () => {});
    assert.deepEqual(await statusLine(page), { text, lang }, what);
    await context.close();
  }
});

test("a browser without WebAssembly says so in its language", async () => {
  for (const [locale, lang, text] of [
    ["fr-FR", "fr", "Ce navigateur ne peut pas faire tourner Tessaly (pas de WebAssembly)."],
    ["ja-JP", "ja", "このブラウザではTessalyを実行できません（WebAssemblyがありません）。"],
    ["en-GB", "en", "This browser cannot run Tessaly (no WebAssembly)."],
  ]) {
    const { context, page } = await openPhone(locale);
    await page.addInitScript(() => { delete window.WebAssembly; });
    await statusLine(page);
    // The program's own script may still fail after it: the message stays.
    await page.waitForTimeout(300);
    assert.deepEqual(await page.evaluate(() => {
      const s = document.getElementById("status");
      return { text: s.textContent, lang: s.lang };
    }), { text, lang }, locale);
    await context.close();
  }
});
