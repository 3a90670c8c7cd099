// Prints the page's own texts (those it shows before or without the game) in every language, as
// JSON {Language: {key: text}}, from the game's text files (data/i18n/<Language>.txt, the format
// of docs/i18n.md), so that the page speaks the game's language with the game's own words.
//   node page_texts.mjs I18N_DIR KEY...
// English must have every key; another language that lacks one leaves it out (the page then shows
// the English text, as the game does).
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

function fail(message) {
  console.error("page_texts: " + message);
  process.exit(1);
}

const [dir, ...keys] = process.argv.slice(2);
if (!dir || keys.length === 0)
  fail("usage: node page_texts.mjs I18N_DIR KEY...");

const ESCAPES = { n: "\n", t: "\t", "\\": "\\" };
function parse(text, file) {
  const out = {};
  text.replace(/^\uFEFF/, "").split("\n").forEach((raw, i) => {
    const line = raw.replace(/\r$/, "");
    if (!line.trim() || line.trimStart().startsWith("#") || line.trimStart().startsWith("@"))
      return;
    const eq = line.indexOf("=");
    if (eq < 0)
      return;  // the game says so at start; the page takes what is sound
    const key = line.slice(0, eq).trim();
    const value = line.slice(eq + 1).trim().replace(/\\(.)/g, (all, c) => {
      if (!(c in ESCAPES))
        fail(`${file}:${i + 1}: unknown escape ${all}`);
      return ESCAPES[c];
    });
    if (keys.includes(key) && !(key in out) && value)
      out[key] = value;
  });
  return out;
}

const tables = {};
for (const name of readdirSync(dir).filter((n) => n.endsWith(".txt")).sort())
  tables[name.slice(0, -4)] = parse(readFileSync(join(dir, name), "utf8"), join(dir, name));
const english = tables.English || fail(`${dir} has no English.txt`);
const missing = keys.filter((k) => !(k in english));
if (missing.length)
  fail(`English.txt lacks ${missing.join(", ")}`);
process.stdout.write(JSON.stringify(tables));
