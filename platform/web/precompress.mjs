// Writes a .br (brotli, quality 11) and a .gz (gzip, level 9) beside every file of the site that
// they make smaller, for a server that sends them by Accept-Encoding (web/serve.mjs, docs/web.md).
// Pictures and sounds are compressed already and get none. A compressed file carries its
// original's modification time; when the two differ it is made again, and one whose original is
// gone is removed.
//   node precompress.mjs SITE_DIR
import { brotliCompressSync, gzipSync, constants } from "node:zlib";
import {
  existsSync, readdirSync, readFileSync, statSync, unlinkSync, utimesSync, writeFileSync,
} from "node:fs";
import { extname, join } from "node:path";

const COMPRESSIBLE = new Set([".html", ".js", ".mjs", ".css", ".json", ".webmanifest", ".wasm",
                              ".txt", ".svg"]);
// Below this a compressed copy saves less than a packet.
const SMALLEST = 512;

function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? walk(path) : [path];
  });
}

const site = process.argv[2];
if (!site || !existsSync(site)) {
  console.error("precompress: no site folder given");
  process.exit(1);
}
let made = 0;
for (const file of walk(site)) {
  const ext = extname(file);
  if (ext === ".br" || ext === ".gz") {
    const original = file.slice(0, -ext.length);
    if (!existsSync(original))
      unlinkSync(file);
    continue;
  }
  if (!COMPRESSIBLE.has(ext))
    continue;
  const data = readFileSync(file);
  const { atime, mtime } = statSync(file);
  const variants = [
    [".br", () => brotliCompressSync(data, { params: {
      [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: data.length } })],
    [".gz", () => gzipSync(data, { level: 9 })],
  ];
  for (const [suffix, compress] of variants) {
    const target = file + suffix;
    if (existsSync(target) && statSync(target).mtimeMs === mtime.getTime())
      continue;
    const packed = data.length >= SMALLEST ? compress() : null;
    if (packed && packed.length < data.length * 0.95) {
      writeFileSync(target, packed);
      utimesSync(target, atime, mtime);
      ++made;
    } else if (existsSync(target)) {
      unlinkSync(target);
    }
  }
}
if (made)
  console.log(`precompress: ${made} compressed files written`);
