// Writes the site's index.html from web/index.html with what the first frame needs inside it, so
// that a phone makes two requests before the board is drawn (the page and, started from its first
// lines, the program's .wasm) instead of waiting a round trip for each of the page's files.
//   node inline_page.mjs TEMPLATE OUT [--file REF=PATH]... [--first-sheet PATH]
// --file: the template's <link rel="stylesheet" href="REF"> or <script src="REF"></script> is
//   replaced by the file at PATH, as a <style> or a <script>. A REF the template lacks is an error.
// --first-sheet: the picture sheet the first frame draws, put into the page as a data: URL
//   (TESSALY_ASSETS.atlas[0].data, for web/load.js) right after the script of assets.js.
import { readFileSync, writeFileSync } from "node:fs";
import { extname } from "node:path";

const TYPES = { ".webp": "image/webp", ".png": "image/png" };

function fail(message) {
  console.error("inline_page: " + message);
  process.exit(1);
}

const args = process.argv.slice(2);
if (args.length < 2)
  fail("usage: node inline_page.mjs TEMPLATE OUT [--file REF=PATH]... [--first-sheet PATH]");
const [template, out] = args;
const files = [];
let sheet = null;
for (let i = 2; i < args.length; i += 2) {
  const value = args[i + 1];
  if (value === undefined)
    fail(`${args[i]} needs a value`);
  if (args[i] === "--file") {
    const eq = value.indexOf("=");
    if (eq <= 0)
      fail(`--file ${value}: expected REF=PATH`);
    files.push([value.slice(0, eq), value.slice(eq + 1)]);
  } else if (args[i] === "--first-sheet") {
    sheet = value;
  } else {
    fail(`unknown option ${args[i]}`);
  }
}

const read = (path) => {
  try {
    return readFileSync(path);
  } catch (e) {
    fail(`${path}: ${e.message}`);
  }
};
const escapeRef = (ref) => ref.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// A script's text may not hold "</script" or "<!--" (they end or confuse the element). In valid
// JavaScript they can stand only in strings, regular expressions and comments, where "\x3C" is
// the same "<" (or, in a comment, harmless).
const scriptText = (text) => text.replace(/<(?=\/script|!--)/gi, "\\x3C");

// The page's files travel without their comments and indentation, which a phone would otherwise
// download before the first frame: a stylesheet's /* */ blocks, a script's lines that are a //
// comment alone, and every line's leading spaces (none of these files holds such text in a
// string, nor a string over several lines; the program's script has no such lines).
const bare = (text, style) => (style ? text.replace(/\/\*[\s\S]*?\*\//g, "") : text)
  .split("\n").filter((l) => style || !/^\s*\/\/(?!#)/.test(l))
  .map((l) => l.replace(/^\s+/, "")).join("\n");

let html = read(template).toString("utf8");
for (const [ref, path] of files) {
  const text = read(path).toString("utf8");
  const name = escapeRef(ref);
  const style = new RegExp(`<link rel="stylesheet" href="${name}">`);
  const script = new RegExp(`<script src="${name}"></script>`);
  if (style.test(html)) {
    if (/<\/style/i.test(text))
      fail(`${path} holds "</style" and cannot stand inside the page`);
    html = html.replace(style, () => `<style>\n${bare(text, true).trimEnd()}\n</style>`);
  } else if (script.test(html)) {
    html = html.replace(script, () => `<script>\n${scriptText(bare(text, false)).trimEnd()}\n</script>`);
  } else {
    fail(`${template} has no stylesheet or script "${ref}"`);
  }
}

if (sheet) {
  const type = TYPES[extname(sheet)];
  if (!type)
    fail(`${sheet}: not a WebP or PNG sheet`);
  const url = `data:${type};base64,${read(sheet).toString("base64")}`;
  const line = `<script>(self.TESSALY_ASSETS.atlas[0] || {}).data = "${url}";</script>`;
  // Right after the script that defines TESSALY_ASSETS, before load.js reads it.
  const at = html.indexOf("self.TESSALY_ASSETS =");
  const end = at < 0 ? -1 : html.indexOf("</script>", at);
  if (end < 0)
    fail("the page defines no TESSALY_ASSETS to add the first sheet to (inline assets.js first)");
  html = html.slice(0, end + 9) + "\n  " + line + html.slice(end + 9);
}

writeFileSync(out, html);
