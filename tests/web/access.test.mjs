// Playable without sight: at a phone's size the page holds one grid of 25 cells named as the
// board shows them, the lines of the offer, tools and scores, the controls as buttons, and a
// polite log of the moves; the keys move one focus, the game's and the page's; axe-core finds
// nothing serious or critical on the game, its panels and the main menu. The themes: the page
// follows the system's dark scheme and its call for more contrast until the player chooses.
import { test } from "node:test";
import assert from "node:assert/strict";
import AxeBuilder from "@axe-core/playwright";
import {
  load, openPhone, setPageHidden, state, tapControl, until, useBrowser, web,
} from "./support.mjs";

useBrowser();

const cellName = (r, c, level) =>
  `Row ${r + 1}, column ${c + 1}: ` + (level > 0 ? `level ${level}` : "empty");

// The mirror is built after the first frame, in a task of its own.
async function mirrored(page) {
  await page.waitForFunction(() => document.querySelectorAll("#mirror [role=gridcell]").length === 25,
                             null, { timeout: 10000 });
}

// The cells' accessible names, as the reader gets them, row by row.
async function cellNames(page) {
  const cells = page.getByRole("grid").getByRole("gridcell");
  const names = [];
  for (let i = 0; i < 25; ++i)
    names.push(await cells.nth(i).evaluate((e) => e.textContent));
  return names;
}

async function seriousFindings(page, what) {
  const result = await new AxeBuilder({ page }).analyze();
  const bad = result.violations.filter((v) => v.impact === "serious" || v.impact === "critical");
  return bad.map((v) => `${what}: ${v.id} (${v.impact}) ${v.nodes.map((n) => n.target).join(" ")}`);
}

test("a phone's screen reader reads the board as a grid of 25 named cells, and ArrowDown and Enter say what happened", async () => {
  const { context, page } = await openPhone();
  await load(page, "?seed=7");
  await mirrored(page);
  const grids = page.getByRole("grid", { name: "Board" });
  assert.equal(await grids.count(), 1, "one grid");
  assert.equal(await page.getByRole("gridcell").count(), 25);
  const before = await until(page, (s) => s.offer && !s.merging, "a piece on offer");
  const expected = before.board.flatMap((row, r) => row.map((v, c) => cellName(r, c, v)));
  assert.deepEqual(await cellNames(page), expected, "the names are the board");
  // The offer, the tools and the scores are lines of their own.
  assert.match(await page.locator("#mirror-offer").textContent(), /^On offer: /);
  assert.equal(await page.locator("#mirror-score").textContent(), `Score ${before.score}`);
  assert.equal(await page.locator("#mirror-trash").textContent(), "Trash: 0 of 2 used");
  for (const name of ["Settings", "Discard", "Bomb", "Undo"])
    assert.equal(await page.getByRole("button", { name, exact: true }).count(), 1, name);

  // The first arrow takes the focus, the game's and the page's, to the middle cell.
  await page.keyboard.press("ArrowDown");
  await page.waitForFunction(() => document.activeElement &&
                             document.activeElement.textContent.startsWith("Row 3, column 3"));
  assert.equal(before.board[2][2], 0, "the middle is free at the start");
  const level = before.offer.levels[0];
  await page.keyboard.press("Enter");
  const log = page.getByRole("log", { name: "What happened" });
  assert.equal(await log.getAttribute("aria-live"), "polite");
  await page.waitForFunction(() => /placed at row 3, column 3/.test(
    document.getElementById("mirror-moves").textContent), null, { timeout: 5000 });
  const said = await log.locator("p").allTextContents();
  const move = said.find((t) => t.includes("placed at row 3, column 3"));
  assert.ok(move.startsWith(`${level} placed at row 3, column 3.`), move);
  assert.equal(said.filter((t) => t === move).length, 1, "said once");
  await page.waitForFunction((name) => [...document.querySelectorAll("#mirror [role=gridcell]")]
    .some((e) => e.textContent === name), cellName(2, 2, level));
  // After the merges settle, every cell is named as the board shows it.
  const after = await until(page, (s) => !s.merging && s.offer, "the move settled");
  await page.waitForTimeout(100);
  assert.deepEqual(await cellNames(page),
                   after.board.flatMap((row, r) => row.map((v, c) => cellName(r, c, v))));
  assert.deepEqual(await seriousFindings(page, "the game"), []);
  assert.deepEqual(web.pageErrors, []);
  await context.close();
});

test("every panel's controls are buttons with their names, and axe-core finds nothing serious", async () => {
  const { context, page } = await openPhone();
  await load(page, "?seed=7");
  await mirrored(page);
  const findings = [];
  const dialog = page.getByRole("dialog");

  await tapControl(page, "options");
  await until(page, (s) => s.panels.includes("settings"), "the settings panel");
  await page.waitForFunction(() => !document.getElementById("mirror-panel").hidden);
  assert.equal(await dialog.getAttribute("aria-labelledby"), "mirror-panel-title");
  assert.equal(await page.locator("#mirror-panel-title").textContent(), "Settings");
  for (const name of ["Rate us", "Language", "Restart", "More games", "Close", "Music",
                      "Sound effects", "Accessibility", "Statistics", "How to play",
                      "Reduced motion", "Main menu", "New game"])
    assert.equal(await dialog.getByRole("button", { name, exact: true }).count(), 1, name);
  // The switches say whether they are on.
  assert.match(await dialog.getByRole("button", { name: "Music", exact: true })
    .getAttribute("aria-pressed"), /^(true|false)$/);
  assert.equal(await dialog.getByRole("button", { name: "Reduced motion", exact: true })
    .getAttribute("aria-pressed"), "false");
  assert.equal(await page.getByRole("grid").count(), 0, "the board is out of reach under a panel");
  findings.push(...await seriousFindings(page, "settings"));

  for (const [control, panel, button] of [["how-to-play", "rules", "Next"],
                                           ["access", "access", "High contrast"],
                                           ["stats", "stats", "Reset statistics"],
                                           ["language", "language", "Français"],
                                           ["rate", "rate", "Later"]]) {
    await tapControl(page, control);
    await until(page, (s) => s.panels.at(-1) === panel, `the ${panel} panel`);
    await page.waitForFunction((p) => document.getElementById("mirror-panel").dataset.panel === p ||
                               !document.getElementById("mirror-panel").hidden, panel);
    await page.waitForFunction((b) => [...document.querySelectorAll("#mirror-panel button")]
      .some((e) => e.textContent === b), button);
    findings.push(...await seriousFindings(page, panel));
    const close = { rules: "rules-close", access: "access-close", stats: "stats-close",
                    language: "language-close", rate: "rate-later" }[panel];
    await tapControl(page, close);
    await until(page, (s) => !s.panels.includes(panel), `the ${panel} panel closed`);
    await tapControl(page, "options");
    await until(page, (s) => s.panels.includes("settings"), "the settings panel again");
  }
  await tapControl(page, "options-close");

  // The video card of a rewarded video.
  await until(page, (s) => s.controls["bomb-video"], "the bomb's video offer", 8000);
  await tapControl(page, "bomb-video");
  await until(page, (s) => s.panels.includes("ad"), "the video card", 8000);
  await page.waitForFunction(() => !document.getElementById("mirror-panel").hidden);
  findings.push(...await seriousFindings(page, "the video card"));
  await tapControl(page, "ad-close", 15000);
  await until(page, (s) => !s.panels.includes("ad"), "the video over", 5000);

  // The main menu.
  await tapControl(page, "options");
  await tapControl(page, "main-menu");
  await until(page, (s) => s.scene === "MainMenu", "the main menu");
  await page.waitForFunction(() => [...document.querySelectorAll("#mirror button")]
    .some((e) => e.textContent === "Play"));
  assert.equal(await page.getByRole("grid").count(), 0);
  findings.push(...await seriousFindings(page, "the main menu"));
  assert.deepEqual(findings, []);
  assert.deepEqual(web.pageErrors, []);
  await context.close();
});

// Free tiles for the piece on offer, fewest equal neighbours first (so that the board fills):
// [row, column] of the cell the reader presses (a pair's first cell).
function quietMoves(s) {
  const b = s.board;
  const inside = (r, c) => r >= 0 && r < 5 && c >= 0 && c < 5;
  const same = (r, c, level, skip) => [[r - 1, c], [r + 1, c], [r, c - 1], [r, c + 1]]
    .filter(([a, d]) => inside(a, d) && !(skip && a === skip[0] && d === skip[1]) &&
                        b[a][d] === level).length;
  const moves = [];
  for (let r = 0; r < 5; ++r)
    for (let c = 0; c < 5; ++c) {
      if (b[r][c] !== 0)
        continue;
      if (!s.offer.twoCell) {
        moves.push({ r, c, score: same(r, c, s.offer.levels[0]) });
        continue;
      }
      const [c1, c2] = s.offer.cells;
      const dx = c2.rect.centerX - c1.rect.centerX, dy = c2.rect.centerY - c1.rect.centerY;
      const [dr, dc] = Math.abs(dx) > Math.abs(dy) ? [0, Math.sign(dx)] : [Math.sign(dy), 0];
      if (!inside(r + dr, c + dc) || b[r + dr][c + dc] !== 0)
        continue;
      moves.push({ r, c, score: same(r, c, c1.level, [r + dr, c + dc]) +
                                same(r + dr, c + dc, c2.level, [r, c]) });
    }
  return moves.sort((x, y) => x.score - y.score);
}

test("a game played through the reader's grid ends with the game over said once, and its panel's controls are buttons", async () => {
  const { context, page } = await openPhone();
  await load(page, "?seed=7");
  await mirrored(page);
  for (let moves = 0; moves < 120; ++moves) {
    let s = await until(page, (x) => (x.offer && !x.merging) || x.panels.includes("gameover"),
                        "a move to make", 8000);
    if (s.panels.includes("gameover"))
      break;
    // A pair that fits nowhere as it lies is turned with R, as the keyboard turns it.
    for (let turns = 0; turns < 3 && s.offer.twoCell && !quietMoves(s).length; ++turns) {
      const before = s.offer.rotation;
      await page.keyboard.press("r");
      s = await until(page, (x) => x.offer && x.offer.rotation !== before, "the pair turning");
    }
    const move = quietMoves(s)[0];
    assert.ok(move, `a free tile for the offer; state ${JSON.stringify(s)}`);
    // The reader presses the cell: the piece on offer goes there, as Enter on it does.
    await page.locator("#mirror [role=gridcell]").nth(move.r * 5 + move.c).dispatchEvent("click");
    await until(page, (x) => x.board[move.r][move.c] !== 0 || x.score !== s.score ||
                             x.panels.includes("gameover"), "the drop");
  }
  await until(page, (s) => s.panels.includes("gameover"), "the game-over panel", 20000);
  await page.waitForFunction(() => /Game over\. Score /.test(
    document.getElementById("mirror-moves").textContent), null, { timeout: 5000 });
  const said = await page.getByRole("log").locator("p").allTextContents();
  const final = await state(page);
  assert.equal(said.filter((t) => t.startsWith("Game over. Score ")).length, 1, said.join(" | "));
  assert.ok(said.some((t) => t.startsWith(`Game over. Score ${final.score.toLocaleString("en")}.`)),
            said.join(" | "));
  await page.waitForFunction(() => [...document.querySelectorAll("#mirror-panel button")]
    .some((e) => e.textContent === "Restart"));
  assert.deepEqual(await seriousFindings(page, "the game over"), []);
  assert.deepEqual(web.pageErrors, []);
  await context.close();
});

test("the theme follows the system's dark scheme and its call for more contrast, until the player chooses", async () => {
  const { context, page } = await openPhone();
  await page.emulateMedia({ colorScheme: "dark" });
  await load(page, "?seed=7");
  let s = await until(page, (x) => x.theme, "the theme");
  assert.equal(s.theme, "Dark");
  assert.ok(web.sent.some((x) => x.path.endsWith("/art/atlas-dark.webp")), "its pictures came");
  await page.emulateMedia({ colorScheme: "light", contrast: "more" });
  s = await until(page, (x) => x.theme === "HighContrast", "more contrast");
  await page.emulateMedia({ colorScheme: "light", contrast: "no-preference" });
  await until(page, (x) => x.theme === "Standard", "the standard look again");

  // Chosen in the accessibility panel, the theme stays whatever the system says.
  await tapControl(page, "options");
  await tapControl(page, "access");
  await tapControl(page, "theme:Dark");
  await until(page, (x) => x.theme === "Dark", "the dark theme chosen");
  await page.emulateMedia({ colorScheme: "light", contrast: "more" });
  await page.waitForTimeout(300);
  assert.equal((await state(page)).theme, "Dark");
  // Stored like every setting: a hidden page saves the store.
  await setPageHidden(page, true);
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("tessaly.prefs")).Theme);
  assert.equal(stored, 1);
  await context.close();
});
