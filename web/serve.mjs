// A small static server for the built site (make web, and the browser test).
//   node web/serve.mjs [--dir build-web/site] [--host 127.0.0.1] [--port 8080]
// --host 0.0.0.0 lets a phone on the same network open the game (see docs/web.md).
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
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
};

// Starts serving dir; resolves to the listening server (its address() gives the port).
export function serve({ dir, host = "127.0.0.1", port = 8080, quiet = false }) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) {
        res.writeHead(403).end("forbidden");
        return;
      }
      if ((await stat(file).catch(() => null))?.isDirectory())
        file = join(file, "index.html");
      const body = await readFile(file);
      res.writeHead(200, {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        // Always ask again: the service worker keeps the offline copy, not the HTTP cache.
        "Cache-Control": "no-cache",
      });
      res.end(req.method === "HEAD" ? undefined : body);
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
