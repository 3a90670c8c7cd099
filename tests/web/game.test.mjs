// The game in a real browser on a phone-sized touch screen (see support.mjs): it draws its
// board where the game lays it out; the options open and close and lead to the review card; the
// trash throws pieces away and, full, plays the ad card's video; a finger drags the pieces on
// offer onto the board, merges score, a tap turns a pair, a full board opens the game-over panel,
// whose screenshot and invitation are shared, and a reload finds the best score kept.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  centre, colourDistance, load, meanColour, openPhone, pixelAt, pixelsAgainstWhole, rectOf,
  setPageHidden, state,
  fingerFor, tapControl, touchDrag, until, useBrowser, web,
} from "./support.mjs";

useBrowser();

const inside = (r, c) => r >= 0 && r < 5 && c >= 0 && c < 5;
const neighbours = (r, c) =>
  [[r - 1, c], [r + 1, c], [r, c - 1], [r, c + 1]].filter(([a, b]) => inside(a, b));

// Where the piece on offer can go, best first: towards equal levels when merges are wanted, away
// from them when the board is to fill up. Each move: the point to grab, the tile to drop on.
function rankMoves(s, wantMerge) {
  const b = s.board;
  const same = (r, c, level, skip) =>
    neighbours(r, c).filter(([a, d]) => !(skip && a === skip[0] && d === skip[1]) &&
                                        b[a][d] === level).length;
  const moves = [];
  for (let r = 0; r < 5; ++r)
    for (let c = 0; c < 5; ++c) {
      if (b[r][c] !== 0)
        continue;
      if (!s.offer.twoCell) {
        moves.push({ grab: centre(s.offer.rect), r, c, score: same(r, c, s.offer.levels[0]) });
        continue;
      }
      // The grabbed cell (piece1) lands on the tile; piece2 where it lies from piece1 on screen.
      const [c1, c2] = s.offer.cells;
      const dx = c2.rect.centerX - c1.rect.centerX, dy = c2.rect.centerY - c1.rect.centerY;
      const [dr, dc] = Math.abs(dx) > Math.abs(dy) ? [0, Math.sign(dx)] : [Math.sign(dy), 0];
      if (!inside(r + dr, c + dc) || b[r + dr][c + dc] !== 0)
        continue;
      moves.push({ grab: centre(c1.rect), r, c,
                   score: same(r, c, c1.level, [r + dr, c + dc]) +
                          same(r + dr, c + dc, c2.level, [r, c]) });
    }
  return moves.sort((x, y) => (wantMerge ? y.score - x.score : x.score - y.score));
}

const cellCount = (s) => s.board.flat().filter((v) => v > 0).length;

// Makes the best move that the game takes; returns the state once the game is at rest again.
async function playMove(page, cdp, tiles, wantMerge) {
  let s = await until(page, (x) => (x.offer && !x.merging) || x.panels.includes("gameover"),
                      "a piece on offer and the board at rest", 8000);
  if (s.panels.includes("gameover"))
    return s;
  // A pair that fits nowhere as it lies is turned until it fits (the game deals a pair only
  // where two neighbouring tiles are free).
  for (let turns = 0; turns < 3 && s.offer.twoCell && rankMoves(s, wantMerge).length === 0;
       ++turns) {
    const before = s.offer.rotation;
    await page.touchscreen.tap(s.offer.cells[0].rect.centerX, s.offer.cells[0].rect.centerY);
    s = await until(page, (x) => x.offer && x.offer.rotation !== before, "the pair turning");
  }
  for (const m of rankMoves(s, wantMerge).slice(0, 6)) {
    await touchDrag(page, cdp, m.grab, fingerFor(tiles[m.r][m.c]));
    const after = await until(page, (x) => x.score !== s.score || cellCount(x) !== cellCount(s) ||
                                           (x.offer && x.offer.rect &&
                                            Math.abs(x.offer.rect.centerX - s.offer.rect.centerX) < 1 &&
                                            Math.abs(x.offer.rect.centerY - s.offer.rect.centerY) < 1),
                              "the drop settling");
    if (after.score !== s.score || cellCount(after) !== cellCount(s))
      return after;
  }
  assert.fail(`no move was taken; state ${JSON.stringify(s)}`);
}


test("the game on a phone: options, review, trash video, drops, merges, a turn, game over, sharing, best score", async () => {
  const { context, page, cdp } = await openPhone();
  const errors = [], infos = [];
  page.on("console", (m) => (m.type() === "error" ? errors : infos).push(m.text()));
  const firstFrameMs = await load(page, "?seed=7");
  let s = await state(page);
  assert.equal(s.scene, "GameScene");
  assert.equal(s.language, "English", "the browser's language picks the texts");
  assert.equal(s.score, 0);
  assert.equal(s.best, 0);
  assert.deepEqual(s.board, Array.from({ length: 5 }, () => [0, 0, 0, 0, 0]), "an empty board");

  // The 25 tiles lie in a 5 x 5 grid inside the screen, rows top down, columns left to right,
  // and every one is drawn (the canvas is cleared to black before each frame).
  const canvas = await page.evaluate(() => {
    const r = document.getElementById("game").getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
  const tiles = [];
  for (let r = 0; r < 5; ++r) {
    tiles.push([]);
    for (let c = 0; c < 5; ++c) {
      const name = `TileRow${r + 1}Column${c + 1}`;
      const t = await rectOf(page, name);
      assert.ok(t && t.active, `${name} exists and shows`);
      assert.ok(t.x >= canvas.left && t.x + t.width <= canvas.right + 0.5 && t.y >= canvas.top &&
                t.y + t.height <= canvas.bottom + 0.5, `${name} lies on the screen`);
      assert.notDeepEqual(await pixelAt(page, t.centerX, t.centerY), [0, 0, 0], `${name} is drawn`);
      tiles[r].push(t);
    }
  }
  assert.ok(tiles[0][0].centerX < tiles[0][4].centerX && tiles[0][0].centerY < tiles[4][0].centerY,
            "row 1 is the top row and column 1 the left column");

  // Once the first piece is dealt and nothing moves, the page asks for no more frames.
  s = await until(page, (x) => x.offer && x.idle, "the first piece on offer and an idle loop");
  await page.waitForTimeout(400);
  assert.equal((await state(page)).framesDrawn, s.framesDrawn, "an idle game draws no frames");
  // Woken with nothing to change, the loop runs its frames but paints none of them.
  const { framesDrawn: drawn, framesPainted: painted } = await state(page);
  await page.evaluate(() => Module._tessaly_wake());
  s = await until(page, (x) => x.framesDrawn > drawn && x.idle, "the frames after a wake");
  assert.equal(s.framesPainted, painted, "frames that change nothing paint nothing");

  // The options open with their control; from them the rate panel leads to the in-app review,
  // the local review card; the options close with their control.
  await tapControl(page, "options");
  s = await until(page, (x) => x.panels.includes("settings"), "the settings panel");
  await tapControl(page, "rate");
  s = await until(page, (x) => x.panels.includes("rate"), "the rate panel");
  await tapControl(page, "rate-review");
  s = await until(page, (x) => x.panels.includes("review"), "the review card");
  await tapControl(page, "review-star:5");
  await tapControl(page, "review-submit");
  s = await until(page, (x) => !x.panels.includes("review"), "the review sent");
  for (const panel of ["rate", "settings"]) {
    if (s.panels.includes(panel))
      await tapControl(page, panel === "rate" ? "rate-later" : "options-close");
    s = await until(page, (x) => !x.panels.includes(panel), `the ${panel} panel closing`);
  }
  s = await until(page, (x) => x.panels.length === 0 && x.offer && !x.merging, "play again");

  // The trash throws the piece on offer away twice; full, it offers a video: the local ad
  // network's card plays in the page, and watching it to the end empties the trash.
  for (const expected of [5, 10]) {
    await tapControl(page, "trash");
    s = await until(page, (x) => x.trash === expected && x.offer && !x.merging,
                    `the trash at ${expected} and a new piece on offer`);
  }
  await tapControl(page, "trash-video");
  s = await until(page, (x) => x.panels.includes("ad"), "the video card", 5000);
  // The video counts down on the real clock while the loop sleeps between its seconds.
  const videoStart = Date.now();
  await until(page, (x) => x.controls["ad-close"], "the end of the video", 12000);
  const videoSeconds = (Date.now() - videoStart) / 1000;
  assert.ok(videoSeconds > 4.5 && videoSeconds < 7,
            `the five-second video took ${videoSeconds.toFixed(1)} s of real time`);
  await tapControl(page, "ad-close");
  s = await until(page, (x) => !x.panels.includes("ad") && x.trash === 0 && x.offer && !x.merging,
                  "the card gone, the trash emptied and a piece on offer");

  // A finger drags the piece on offer onto the board.
  const emptyLook = await meanColour(page, tiles[2][2]);
  await touchDrag(page, cdp, s.offer.twoCell ? centre(s.offer.cells[0].rect) : centre(s.offer.rect),
                  fingerFor(tiles[2][2]));
  s = await until(page, (x) => x.board[2][2] > 0, "the dropped piece on TileRow3Column3");
  // Without the pieces' pictures a piece and a tile are both plain white shapes.
  if (await page.evaluate(() => self.TESSALY_ASSETS.art.includes("piece1"))) {
    await page.waitForTimeout(100);
    assert.ok(colourDistance(await meanColour(page, tiles[2][2]), emptyLook) > 30,
              "the placed piece is drawn on its tile");
  }

  // Pieces placed next to equal levels merge and score; the first pair on offer is turned by a tap.
  let turned = false;
  for (let i = 0; i < 40 && s.score === 0; ++i) {
    s = await until(page, (x) => x.offer && !x.merging, "a piece on offer");
    if (s.offer.twoCell && !turned) {
      const before = s.offer.rotation;
      await page.touchscreen.tap(s.offer.cells[1].rect.centerX, s.offer.cells[1].rect.centerY);
      s = await until(page, (x) => x.offer && x.offer.rotation !== before, "the pair turning");
      assert.equal((before - s.offer.rotation + 360) % 360, 90, "a tap turns the pair a quarter");
      turned = true;
    }
    s = await playMove(page, cdp, tiles, true);
  }
  assert.ok(s.score > 0, "merges scored within 40 moves");
  s = await until(page, (x) => !x.merging, "the merges ending", 8000);

  // Each frame since the first was painted only where it changed: the canvas shows what a
  // frame painted whole shows.
  s = await until(page, (x) => x.idle, "an idle loop after the merges");
  assert.equal(await pixelsAgainstWhole(page), 0,
               "the frames painted in parts show what a whole frame shows");

  // Then the board fills up, merges avoided, until the game is over.
  for (let i = 0; i < 60 && !s.panels.includes("gameover"); ++i)
    s = await playMove(page, cdp, tiles, false);
  s = await until(page, (x) => x.panels.includes("gameover"), "the game-over panel", 8000);
  assert.ok(turned, "a pair was dealt and turned on the way");
  assert.equal(cellCount(s), 25, "the game is over on a full board");
  assert.ok(s.score > 0 && s.best === s.score, "the game over stores the score as the best");
  // The game over takes its screenshot: the scene drawn off screen and read back.
  s = await until(page, (x) => x.screenshot, "the game-over screenshot");
  assert.deepEqual([s.screenshot.width, s.screenshot.height], [s.screen.width, s.screen.height],
                   "the screenshot has the screen's size");
  assert.ok(s.screenshot.drawn > 0.9, `the screenshot shows the scene (${s.screenshot.drawn})`);
  assert.deepEqual(errors.filter((e) => e.startsWith("Render:")), [], "no read-back failed");
  mkdirSync(web.out, { recursive: true });
  await page.waitForTimeout(600);
  await page.screenshot({ path: join(web.out, "web-game.png") });

  // The game-over panel shares the screenshot (Chromium on Linux has no share sheet: a PNG
  // download of the screen's size) and the invitation text (to the clipboard).
  const noticeText = () => page.evaluate(() => window.tessaly.rect("ShareNotice")?.active &&
                                               window.tessaly.text("ShareNoticeText"));
  const download = page.waitForEvent("download", { timeout: 8000 });
  await tapControl(page, "share-image");
  // Downloaded rather than shared: a notice says so.
  await page.waitForFunction(() => window.tessaly.text("ShareNoticeText") === "Picture saved" &&
                                   window.tessaly.rect("ShareNotice").active, null,
                             { timeout: 3000 });
  const file = await download;
  const png = readFileSync(await file.path());
  assert.equal(png.subarray(1, 4).toString(), "PNG");
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [s.screen.width, s.screen.height],
                   "the shared picture is the game-over screenshot");
  await tapControl(page, "share-text");
  await page.waitForFunction(() => window.tessaly.clipboard() !== "", null, { timeout: 5000 });
  const invitation = await page.evaluate(() => window.tessaly.clipboard());
  assert.equal(await noticeText(), "Copied", "the notice after the copy");
  await page.screenshot({ path: join(web.out, "web-share-notice.png") });
  // In a browser the invitation links to the game's web page, one space between its parts.
  assert.match(invitation, / https:\/\/www\.velmora\.games\/tessaly\/$/,
               `the invitation links to the game's web address (${invitation})`);
  assert.ok(!invitation.includes("  "), `no doubled spaces (${invitation})`);

  // Going to the background schedules the reminders; a page cannot show them, so each is a
  // log line.
  await setPageHidden(page, true);
  assert.equal((await state(page)).paused, true);
  await page.waitForTimeout(100);
  assert.equal(infos.filter((t) => t.startsWith("Notifications: ")).length, 8,
               "the eight reminders are written to the log");
  const analytics = await page.evaluate(() => JSON.parse(localStorage.getItem("tessaly.analytics")));
  assert.ok(analytics.userId, "the analytics sink holds the device's id");
  assert.deepEqual(analytics.events.map((e) => e.name.replace(/\d+$/, "")), ["Ads", "Start"],
                   "the sink holds the reward's and the game over's events");
  await setPageHidden(page, false);

  // A reload starts a new game and finds the best score kept (local storage).
  const best = s.best;
  await load(page, "?seed=7");
  s = await state(page);
  assert.equal(s.score, 0, "a reload starts a new game");
  assert.equal(cellCount(s), 0, "on an empty board");
  assert.equal(s.best, best, "the best score is kept across a reload");
  const shown = await page.evaluate(() => window.tessaly.text("TopScoreText"));
  assert.ok(shown && shown.replace(/\D/g, "") === String(best),
            `the top bar shows the best score (${shown})`);

  writeFileSync(join(web.out, "web-timing.json"),
                JSON.stringify({ firstFrameMs, viewport: "390x844@3" }, null, 2) + "\n");
  await context.close();
  assert.deepEqual(web.pageErrors, [], "the page raised no uncaught errors");
});

test("a phone in German gets the German interface on its first start", async () => {
  const { context, page } = await openPhone("de-DE");
  await load(page);
  assert.equal((await state(page)).language, "German");
  await context.close();
});

test("a game in progress comes back after a reload: the same board, score and piece on offer", async () => {
  const { context, page, cdp } = await openPhone();
  await load(page, "?seed=11");
  const tiles = [];
  for (let r = 0; r < 5; ++r) {
    tiles.push([]);
    for (let c = 0; c < 5; ++c)
      tiles[r].push(await rectOf(page, `TileRow${r + 1}Column${c + 1}`));
  }
  let s = await state(page);
  for (let i = 0; i < 6; ++i)
    s = await playMove(page, cdp, tiles, true);
  s = await until(page, (x) => x.offer && !x.merging, "the board at rest", 8000);
  assert.ok(cellCount(s) > 0, "pieces lie on the board");
  await page.waitForTimeout(200);

  await load(page, "?seed=11");
  const back = await until(page, (x) => x.offer, "the piece on offer", 8000);
  assert.deepEqual(back.board, s.board, "the same board");
  assert.equal(back.score, s.score, "the same score");
  assert.deepEqual(back.offer.levels, s.offer.levels, "the same piece on offer, not a new deal");
  await context.close();
  assert.deepEqual(web.pageErrors, [], "the page raised no uncaught errors");
});
