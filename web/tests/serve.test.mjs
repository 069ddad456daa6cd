// The server the page's tests and web/serve.mjs use: the encoding it picks from a request's
// Accept-Encoding, and the site as it goes over the wire: each file compressed where the
// request accepts it, the same bytes once decompressed, and nothing outside the site.
//
// VELMORANCE_SITE: the built site (build-web/site).
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { request } from "node:http";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { chooseEncoding, serve } from "./static_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.VELMORANCE_SITE || join(here, "../../build-web/site"));

test("the encoding chosen from Accept-Encoding", () => {
  for (const [accept, expected] of [
    [undefined, null], ["", null], ["identity", null],
    ["gzip", "gzip"], ["gzip, deflate, br, zstd", "br"], ["br;q=0, gzip", "gzip"],
    ["GZIP;q=0.5", "gzip"], ["*", "br"], ["*, br;q=0", "gzip"], ["gzip;q=0, br;q=0", null],
  ]) {
    assert.equal(chooseEncoding(accept), expected, `Accept-Encoding: ${accept}`);
  }
});

let server;
before(async () => {
  assert.ok(existsSync(join(site, "index.html")), `missing ${site}/index.html: run ./dev web first`);
  server = await serve(site);
});
after(() => server && server.close());

function get(path, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding ? { "Accept-Encoding": acceptEncoding } : {};
    request(new URL(path, server.url), { headers }, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject).end();
  });
}

const DECODE = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };

test("each file of the site, compressed as accepted, decompresses to itself", async () => {
  const names = readdirSync(site).filter((n) => !n.endsWith(".png"));
  assert.ok(names.includes("velmorance.wasm"), names.join(" "));
  for (const accept of ["gzip, deflate, br", "gzip", ""]) {
    let whole = 0, sent = 0;
    for (const name of names) {
      const reply = await get(`/${name}`, accept);
      assert.equal(reply.status, 200, name);
      const encoding = reply.headers["content-encoding"];
      assert.equal(encoding, chooseEncoding(accept) || undefined, `${name} for "${accept}"`);
      assert.equal(reply.headers.vary, "Accept-Encoding");
      const file = readFileSync(join(site, name));
      assert.ok(DECODE[encoding](reply.body).equals(file), `${name} for "${accept}"`);
      whole += file.length;
      sent += reply.body.length;
    }
    // The site is mostly code and the demo's year files, which compress well.
    if (accept) assert.ok(sent < whole / 2, `${sent} of ${whole} bytes sent for "${accept}"`);
    else assert.equal(sent, whole);
  }
});

test("what is not in the site is not served", async () => {
  for (const [path, status] of [["/", 200], ["/nothing-here.js", 404], ["/..%2f..%2fetc%2fpasswd", 403], ["/%E0%A4%A", 400]]) {
    assert.equal((await get(path, "gzip")).status, status, path);
  }
});
