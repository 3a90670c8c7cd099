// The best score survives the browser being killed (SIGKILL) a second after it was made: the store
// keeps what must not be lost where the browser commits it at once, not only in local storage,
// which Chromium writes to disk late.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { chromiumPath, placeOffer, state, useBrowser, web } from "./support.mjs";

useBrowser();

// Every Chromium this file started that may still run; each is ended at the end, whatever failed.
const running = new Set();

// Chromium of its own, on a profile folder that outlives it, in a process group of its own so
// that a kill takes every one of its processes at once, as a crash or a power cut would.
async function launch(profile) {
  const proc = spawn(chromiumPath(), [
    "--headless=new", `--user-data-dir=${profile}`, "--remote-debugging-port=0", "--no-first-run",
    "--no-default-browser-check", "--disable-gpu", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-sandbox", "about:blank",
  ], { detached: true, stdio: ["ignore", "ignore", "pipe"] });
  running.add(proc);
  proc.on("exit", () => running.delete(proc));
  const endpoint = await new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => reject(new Error("Chromium said no DevTools address")), 20000);
    proc.stderr.on("data", (chunk) => {
      seen += chunk;
      const found = /DevTools listening on (ws:\S+)/.exec(seen);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    proc.on("exit", () => reject(new Error("Chromium ended: " + seen)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  const context = browser.contexts()[0];
  const page = await context.newPage();
  await page.setViewportSize({ width: 390, height: 844 });
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  return { proc, browser, page, cdp };
}

async function open(page) {
  await page.goto(web.origin + "/?scene=WebDemo");
  await page.waitForFunction(() => window.tessaly && window.tessaly.ready(), null,
                             { timeout: 20000 });
}

function kill(proc) {
  return new Promise((resolve) => {
    if (proc.exitCode !== null || proc.signalCode !== null)
      return resolve();
    proc.on("exit", resolve);
    try {
      process.kill(-proc.pid, "SIGKILL");
    } catch {
      resolve();  // gone already
    }
  });
}

test("a new best score survives a kill of the browser one second later", async () => {
  const profile = mkdtempSync(join(tmpdir(), "tessaly-durable-"));
  try {
    let best = 0;
    for (let round = 1; round <= 3; ++round) {
      const { proc, browser, page, cdp } = await launch(profile);
      await open(page);
      const start = await state(page);
      assert.equal(start.best, best, `round ${round}: the start shows the best of the round before`);
      // Drops until this round's score passes the best: a new best, saved at once.
      let s = start;
      for (let i = 0; i < 12 && s.score <= best; ++i)
        s = (await placeOffer(page, cdp)).after;
      assert.ok(s.best > best, `round ${round}: a new best (${s.best} over ${best})`);
      best = s.best;
      await page.waitForTimeout(1000);
      await kill(proc);
      browser.close().catch(() => {});
    }
    const { browser, page } = await launch(profile);
    await open(page);
    assert.equal((await state(page)).best, best, "the last best outlived the last kill");
    await browser.close();
  } finally {
    await Promise.all([...running].map(kill));
    rmSync(profile, { recursive: true, force: true });
  }
});
