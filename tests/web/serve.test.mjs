// The static server: precompressed copies by Accept-Encoding, validators and 304, no way out of
// its folder. Runs without a browser.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { request } from "node:http";
import { serve } from "../../web/serve.mjs";

function get(port, path, headers = {}, method = "GET") {
  return new Promise((resolve, reject) => {
    const req = request({ host: "127.0.0.1", port, path, headers, method }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers,
                                    body: Buffer.concat(chunks).toString() }));
    });
    req.on("error", reject);
    req.end();
  });
}

test("precompressed copies by Accept-Encoding, with validators that answer 304", async () => {
  const dir = mkdtempSync(join(tmpdir(), "tessaly-serve-"));
  writeFileSync(join(dir, "page.js"), "plain");
  writeFileSync(join(dir, "page.js.br"), "brotli");
  writeFileSync(join(dir, "page.js.gz"), "gzip");
  writeFileSync(join(dir, "loop.mp3"), "sound");
  const when = new Date("2026-01-02T03:04:05Z");
  utimesSync(join(dir, "loop.mp3"), when, when);
  const server = await serve({ dir, port: 0, quiet: true });
  const port = server.address().port;
  try {
    const cases = [
      ["gzip, deflate, br", "brotli", "br"],
      ["gzip, deflate", "gzip", "gzip"],
      ["br;q=0, gzip;q=0.5", "gzip", "gzip"],
      ["*", "brotli", "br"],
      ["identity", "plain", undefined],
      [undefined, "plain", undefined],
    ];
    const etags = new Set();
    for (const [accept, body, encoding] of cases) {
      const r = await get(port, "/page.js", accept === undefined ? {} : { "Accept-Encoding": accept });
      assert.equal(r.status, 200, accept);
      assert.equal(r.body, body, accept);
      assert.equal(r.headers["content-encoding"], encoding, accept);
      assert.equal(r.headers["content-type"], "text/javascript; charset=utf-8");
      assert.equal(r.headers["vary"], "Accept-Encoding");
      assert.equal(Number(r.headers["content-length"]), body.length);
      etags.add(r.headers.etag);
    }
    assert.equal(etags.size, 3, "each copy has its own ETag");

    // A file without copies is sent as it is, to any browser; its validators answer 304.
    const mp3 = await get(port, "/loop.mp3", { "Accept-Encoding": "br" });
    assert.equal(mp3.headers["content-encoding"], undefined);
    assert.equal(mp3.headers["content-type"], "audio/mpeg");
    assert.equal(mp3.headers["last-modified"], when.toUTCString());
    const revalidations = [
      [{ "If-None-Match": mp3.headers.etag }, 304],
      [{ "If-None-Match": `W/${mp3.headers.etag}` }, 304],
      [{ "If-None-Match": `"other", ${mp3.headers.etag}` }, 304],
      [{ "If-None-Match": '"other"' }, 200],
      // If-None-Match decides alone when both are sent.
      [{ "If-None-Match": '"other"', "If-Modified-Since": when.toUTCString() }, 200],
      [{ "If-Modified-Since": when.toUTCString() }, 304],
      [{ "If-Modified-Since": new Date(when - 1000).toUTCString() }, 200],
      [{ "If-Modified-Since": "not a date" }, 200],
    ];
    for (const [headers, status] of revalidations) {
      const r = await get(port, "/loop.mp3", headers);
      assert.equal(r.status, status, JSON.stringify(headers));
      assert.equal(r.body, status === 304 ? "" : "sound");
      assert.equal(r.headers.etag, mp3.headers.etag);
    }
    // The validator of the brotli copy is not that of the gzip one.
    const br = await get(port, "/page.js", { "Accept-Encoding": "br" });
    assert.equal((await get(port, "/page.js", { "Accept-Encoding": "br",
                                                "If-None-Match": br.headers.etag })).status, 304);
    assert.equal((await get(port, "/page.js", { "Accept-Encoding": "gzip",
                                                "If-None-Match": br.headers.etag })).status, 200);

    const head = await get(port, "/page.js", { "Accept-Encoding": "br" }, "HEAD");
    assert.equal(head.status, 200);
    assert.equal(head.body, "");
    assert.equal((await get(port, "/missing.js")).status, 404);
    assert.equal((await get(port, "/page.js.br/x")).status, 404);
    assert.equal((await get(port, "/..%2f..%2fetc%2fpasswd")).status, 403);
    // Only GET and HEAD: anything else is refused with the methods it takes, never the file.
    for (const method of ["POST", "DELETE", "PUT", "PATCH", "OPTIONS"]) {
      const r = await get(port, "/page.js", {}, method);
      assert.equal(r.status, 405, method);
      assert.equal(r.headers.allow, "GET, HEAD", method);
      assert.ok(!r.body.includes("plain"), method);
    }
  } finally {
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
