// Measures the web build: the compressed size of what the page downloads, and the time from
// navigation to the first drawn frame in headless Chromium (median of several cold loads).
//   make web-build && node bench/web_perf.mjs [--loads 9]
import { brotliCompressSync, gzipSync, constants } from "node:zlib";
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { delimiter, join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "../web/serve.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const site = process.env.TESSALY_WEB_SITE || join(repo, "build-web/site");
const loadsArg = process.argv.indexOf("--loads");
const loads = loadsArg > 0 ? Number(process.argv[loadsArg + 1]) : 9;

function files(dir, prefix = "") {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path, prefix + name + "/") : [prefix + name];
  });
}

function sizes(list) {
  let raw = 0, gzip = 0, brotli = 0;
  for (const f of list) {
    const data = readFileSync(join(site, f));
    raw += data.length;
    gzip += gzipSync(data, { level: 9 }).length;
    brotli += brotliCompressSync(data, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return { files: list.length, raw, gzip, brotli };
}

const kb = (n) => (n / 1024).toFixed(1) + " KiB";
if (!existsSync(join(site, "tessaly.wasm"))) {
  console.error("bench: no web build; run make web-build first");
  process.exit(1);
}
const all = files(site);
const code = all.filter((f) => !f.startsWith("art/") && !f.startsWith("sounds/") &&
                                !f.startsWith("icons/"));
const media = all.filter((f) => !code.includes(f));
const c = sizes(code), m = sizes(media), t = sizes(all);
console.log(`program and page (${c.files} files): ${kb(c.raw)} raw, ${kb(c.gzip)} gzip, ${kb(c.brotli)} brotli`);
console.log(`art, sounds, icons (${m.files} files): ${kb(m.raw)} raw, ${kb(m.gzip)} gzip, ${kb(m.brotli)} brotli`);
console.log(`whole site (${t.files} files): ${kb(t.raw)} raw, ${kb(t.gzip)} gzip, ${kb(t.brotli)} brotli`);

const { chromium } = await import(join(repo, "tests/web/node_modules/playwright-core/index.mjs"));
const exe = process.env.CHROMIUM || (process.env.PATH || "").split(delimiter)
  .map((d) => join(d, "chromium")).find((p) => existsSync(p));
const server = await serve({ dir: site, port: 0, quiet: true });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: exe,
  args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--no-first-run"],
});
const times = [];
for (let i = 0; i < loads; ++i) {
  // A fresh context each time: no HTTP cache, no service worker, as a first visit.
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.tessaly && window.tessaly.ready(), null,
                             { timeout: 20000 });
  times.push(await page.evaluate(() => window.tessaly.firstFrameMs()));
  await context.close();
}
await browser.close();
server.close();
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`navigation to first drawn frame, ${loads} cold loads (390x844 @3, headless Chromium): ` +
            `median ${median.toFixed(0)} ms, min ${times[0].toFixed(0)} ms, max ${times[times.length - 1].toFixed(0)} ms`);
