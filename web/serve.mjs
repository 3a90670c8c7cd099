// A small static server for the built site (make web, and the browser test).
//   node web/serve.mjs [--dir build-web/site] [--host 127.0.0.1] [--port 8080]
// --host 0.0.0.0 lets a phone on the same network open the game (see docs/web.md).
// It sends the build's precompressed copy of a file (name.br, name.gz) to a browser that accepts
// that encoding, with an ETag and Last-Modified, and answers a request whose copy is current with
// 304 Not Modified; it answers only GET and HEAD (405 with an Allow header otherwise).
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".wav": "audio/wav",
  ".mp3": "audio/mpeg",
  ".webp": "image/webp",
  ".txt": "text/plain; charset=utf-8",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
};

// The encodings the request accepts ("br", "gzip"), by the q-values of its Accept-Encoding.
export function acceptedEncodings(header) {
  const accepted = new Map();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    if (!name)
      continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  const ok = (name) => (accepted.has(name) ? accepted.get(name) : accepted.get("*") ?? 0) > 0;
  return ["br", "gzip"].filter(ok);
}

// True when the validators of the request say its copy is current (If-None-Match first, as
// HTTP orders them; If-Modified-Since only without it).
function notModified(req, etag, mtime) {
  const match = req.headers["if-none-match"];
  if (match !== undefined) {
    const strip = (t) => t.trim().replace(/^W\//, "");
    return match.trim() === "*" || match.split(",").some((t) => strip(t) === strip(etag));
  }
  const since = Date.parse(req.headers["if-modified-since"] || "");
  return !Number.isNaN(since) && Math.floor(mtime / 1000) * 1000 <= since;
}

const SUFFIX = { br: ".br", gzip: ".gz" };

// Starts serving dir; resolves to the listening server (its address() gives the port).
// onSent(path, bytes, encoding), when given, hears of every answer with the bytes of its body.
export function serve({ dir, host = "127.0.0.1", port = 8080, quiet = false, onSent = null }) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    // A static site: only reading. Anything else gets 405 with the methods it may use.
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { "Allow": "GET, HEAD", "Content-Type": "text/plain" })
        .end("method not allowed");
      return;
    }
    try {
      const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) {
        res.writeHead(403).end("forbidden");
        return;
      }
      if ((await stat(file).catch(() => null))?.isDirectory())
        file = join(file, "index.html");
      const type = TYPES[extname(file)] || "application/octet-stream";
      // The first precompressed copy the browser accepts, else the file itself.
      let encoding = null, sent = file, info = null;
      for (const name of acceptedEncodings(req.headers["accept-encoding"])) {
        info = await stat(file + SUFFIX[name]).catch(() => null);
        if (info?.isFile()) {
          encoding = name;
          sent = file + SUFFIX[name];
          break;
        }
      }
      if (!encoding)
        info = await stat(file);
      if (!info.isFile())
        throw new Error("not a file");
      const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}` +
                   `${encoding ? "-" + encoding : ""}"`;
      const headers = {
        "Content-Type": type,
        // Always ask again (answered by 304 when unchanged): the service worker keeps the
        // offline copy, not the HTTP cache.
        "Cache-Control": "no-cache",
        "ETag": etag,
        "Last-Modified": new Date(info.mtimeMs).toUTCString(),
        "Vary": "Accept-Encoding",
      };
      if (notModified(req, etag, info.mtimeMs)) {
        res.writeHead(304, headers).end();
        onSent?.(path, 0, encoding);
        return;
      }
      const body = await readFile(sent);
      if (encoding)
        headers["Content-Encoding"] = encoding;
      headers["Content-Length"] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
      onSent?.(path, req.method === "HEAD" ? 0 : body.length, encoding);
    } catch {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      if (!quiet) {
        const a = server.address();
        console.log(`Serving ${root} on http://${a.address}:${a.port}/ (Ctrl-C stops)`);
      }
      resolvePromise(server);
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const opt = (name, def) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
  };
  serve({ dir: opt("--dir", "build-web/site"), host: opt("--host", "127.0.0.1"),
          port: Number(opt("--port", "8080")) }).catch((e) => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
}
