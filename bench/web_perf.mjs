// Measures the web build: what a first visit downloads (by file type, as the server sent it,
// the service worker's offline copy included), and the time from navigation to the first drawn
// frame in headless Chromium, unthrottled and on a throttled phone (Chromium's network and CPU
// throttling through the DevTools protocol, at the figures of Lighthouse's mobile run with
// --throttling-method=devtools). Each load is a first visit: a fresh browser context.
//   make web-build && node bench/web_perf.mjs [--loads 9] [--throttled-loads 5]
import { existsSync, readdirSync, statSync } from "node:fs";
import { delimiter, extname, join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "../web/serve.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const site = process.env.TESSALY_WEB_SITE || join(repo, "build-web/site");
const arg = (name, def) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : def;
};
const loads = arg("--loads", 9);
const throttledLoads = arg("--throttled-loads", 5);

// Lighthouse's mobile devtools throttling: slow 4G (562.5 ms round trip, 1.47 Mbit/s down,
// 675 kbit/s up) and a CPU four times slower; its phone: 412 x 823 CSS pixels at 1.75.
const PHONE = { viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75 };
const SLOW_4G = { offline: false, latency: 562.5, downloadThroughput: 1474.56 * 1024 / 8,
                  uploadThroughput: 675 * 1024 / 8 };
const CPU_SLOWDOWN = 4;

const kb = (n) => (n / 1024).toFixed(1) + " KiB";
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const range = (v) => `median ${median(v).toFixed(0)} ms (min ${Math.min(...v).toFixed(0)}, ` +
                     `max ${Math.max(...v).toFixed(0)})`;

function files(dir, prefix = "") {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path, prefix + name + "/") : [prefix + name];
  });
}
if (!existsSync(join(site, "tessaly.wasm"))) {
  console.error("bench: no web build; run make web-build first");
  process.exit(1);
}

// The site as a server sends it: each file's brotli copy where the build made one.
const served = files(site).filter((f) => ![".br", ".gz", ".stamp"].includes(extname(f)));
const siteBytes = {};
for (const f of served) {
  const br = existsSync(join(site, f + ".br")) ? join(site, f + ".br") : join(site, f);
  const type = extname(f) || "(none)";
  siteBytes[type] = (siteBytes[type] || 0) + statSync(br).size;
}

const { chromium } = await import(join(repo, "tests/web/node_modules/playwright-core/index.mjs"));
const exe = process.env.CHROMIUM || (process.env.PATH || "").split(delimiter)
  .map((d) => join(d, "chromium")).find((p) => existsSync(p));
let sent = [];
const server = await serve({ dir: site, port: 0, quiet: true,
                             onSent: (path, bytes, encoding) => sent.push({ path, bytes, encoding }) });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: exe,
  args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--no-first-run"],
});

// What the page sees from its start: paints, layout shifts, long tasks.
function watch() {
  window.perf = { shift: 0, longTasks: [] };
  new PerformanceObserver((l) => l.getEntries().forEach((e) => { window.perf.shift += e.value; }))
    .observe({ type: "layout-shift", buffered: true });
  new PerformanceObserver((l) => l.getEntries().forEach((e) =>
    window.perf.longTasks.push([e.startTime, e.duration])))
    .observe({ type: "longtask", buffered: true });
}

async function firstVisit(throttled) {
  const context = await browser.newContext({ ...PHONE, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.addInitScript(watch);
  if (throttled) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW_4G);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: CPU_SLOWDOWN });
  }
  sent = [];
  await page.goto(url);
  await page.waitForFunction(() => window.tessaly && window.tessaly.ready(), null,
                             { timeout: 60000 });
  // Quiet for the long tasks after the first frame, and the offline copy complete.
  await page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active)
      return false;
    const keys = await caches.keys();
    return keys.length > 0 &&
      (await (await caches.open(keys[0])).keys()).length === self.TESSALY_ASSETS.files.length;
  }, null, { timeout: 60000, polling: 250 });
  await page.waitForTimeout(1000);
  const r = await page.evaluate(() => {
    const fcp = performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? 0;
    const frame = window.tessaly.firstFrameMs();
    // Blocking time as Lighthouse counts it: each long task's time past 50 ms, after the first
    // contentful paint (here up to a second after the first frame, when the page is quiet).
    const blocking = window.perf.longTasks
      .filter(([start]) => start >= fcp)
      .reduce((t, [, duration]) => t + Math.max(0, duration - 50), 0);
    // What the browser asked for before the first frame, and the bytes of each (as sent).
    const nav = performance.getEntriesByType("navigation")[0];
    const early = [[new URL(nav.name).pathname, nav.encodedBodySize]].concat(
      performance.getEntriesByType("resource").filter((e) => e.startTime < frame)
        .map((e) => [new URL(e.name).pathname, e.encodedBodySize]));
    return { frame, fcp, shift: window.perf.shift, blocking, early };
  });
  await context.close();
  r.sent = sent;
  return r;
}

console.log(`the site as served (brotli where the build made a copy), ${served.length} files:`);
let siteTotal = 0;
for (const [type, bytes] of Object.entries(siteBytes).sort((a, b) => b[1] - a[1])) {
  console.log(`  ${type.padEnd(13)} ${kb(bytes)}`);
  siteTotal += bytes;
}
console.log(`  ${"all".padEnd(13)} ${kb(siteTotal)}`);

const plain = [];
let visit = null;
for (let i = 0; i < loads; ++i) {
  const r = await firstVisit(false);
  plain.push(r.frame);
  visit = r;
}
const byType = {};
for (const s of visit.sent)
  byType[extname(s.path) || "/"] = (byType[extname(s.path) || "/"] || 0) + s.bytes;
const visitTotal = visit.sent.reduce((t, s) => t + s.bytes, 0);
console.log(`a first visit downloads ${kb(visitTotal)} (${(visitTotal / 1000).toFixed(0)} kB) in ` +
            `${visit.sent.filter((s) => s.bytes > 0).length} answers ` +
            `(${visit.sent.filter((s) => s.bytes === 0).length} more answered 304), the offline copy included:`);
for (const [type, bytes] of Object.entries(byType).sort((a, b) => b[1] - a[1]))
  console.log(`  ${type.padEnd(13)} ${kb(bytes)}`);
console.log(`navigation to first drawn frame, ${loads} first visits (412x823 @1.75, headless ` +
            `Chromium, unthrottled): ${range(plain)}`);

if (throttledLoads > 0) {
  const t = [];
  for (let i = 0; i < throttledLoads; ++i)
    t.push(await firstVisit(true));
  console.log(`throttled (latency ${SLOW_4G.latency} ms, ${(SLOW_4G.downloadThroughput * 8 / 1024).toFixed(0)} ` +
              `kbit/s down, CPU ${CPU_SLOWDOWN}x slower), ${throttledLoads} first visits:`);
  console.log(`  navigation to first drawn frame (the board): ${range(t.map((x) => x.frame))}`);
  console.log(`  first contentful paint ("Loading…"): ${range(t.map((x) => x.fcp))}`);
  console.log(`  blocking time after it (long tasks past 50 ms): ${range(t.map((x) => x.blocking))}`);
  console.log(`  layout shift: max ${Math.max(...t.map((x) => x.shift)).toFixed(3)}`);
  const early = t[t.length - 1].early;
  console.log(`  asked for before the first frame (${kb(early.reduce((n, [, b]) => n + b, 0))}): ` +
              early.map(([path, bytes]) => `${path} ${kb(bytes)}`).join(", "));
}
await browser.close();
server.close();
