// A static file server on the loopback address: serves one folder's files (no listing, nothing
// outside the folder), compressed with brotli or gzip when the request accepts it, as a host
// should serve the site. The page's tests and figures use it on a port the system picks;
// web/serve.mjs runs it for a person. For the tests, `missing` names files it answers 404 for,
// `hanging` files it never answers, as a broken or stalled host would.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};
// Already compressed: sent as they are.
const STORED = new Set([".png", ".jpg", ".jpeg", ".gif", ".webp", ".woff2", ".gz", ".br"]);

const ENCODERS = {
  br: (body) => brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
                                                     [constants.BROTLI_PARAM_SIZE_HINT]: body.length } }),
  gzip: (body) => gzipSync(body, { level: 9 }),
};

// The encoding to send: brotli before gzip, among those the request accepts (q=0 refuses one).
export function chooseEncoding(acceptEncoding) {
  const accepted = new Map();
  for (const part of String(acceptEncoding || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    if (!name) continue;
    const q = params.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    accepted.set(name, q ? Number(q[1]) : 1);
  }
  const allows = (name) => (accepted.has(name) ? accepted.get(name) > 0 : (accepted.get("*") || 0) > 0);
  return ["br", "gzip"].find(allows) || null;
}

export async function serve(root, { port = 0, host = "127.0.0.1" } = {}) {
  const missing = new Set(), hanging = new Set();
  const stalled = [];
  const cache = new Map();  // file -> {mtimeMs, encoding -> body}: each file compressed once
  async function body(file, encoding) {
    const { mtimeMs } = await stat(file);
    let entry = cache.get(file);
    if (!entry || entry.mtimeMs !== mtimeMs) {
      entry = { mtimeMs, identity: await readFile(file) };
      cache.set(file, entry);
    }
    if (encoding && !entry[encoding]) entry[encoding] = ENCODERS[encoding](entry.identity);
    return entry[encoding || "identity"];
  }
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = normalize(join(root, path.endsWith("/") ? `${path}index.html` : path));
    const name = file.slice(normalize(root).length + 1);
    if (!file.startsWith(normalize(root) + sep)) {
      response.writeHead(403).end();
      return;
    }
    if (hanging.has(name)) {
      stalled.push(response);
      return;
    }
    const type = extname(file);
    const encoding = STORED.has(type) ? null : chooseEncoding(request.headers["accept-encoding"]);
    try {
      if (missing.has(name)) throw new Error("missing");
      const sent = await body(file, encoding);
      const headers = { "Content-Type": TYPES[type] || "application/octet-stream", "Content-Length": sent.length,
                        "Vary": "Accept-Encoding", "Cache-Control": "no-cache" };
      if (encoding) headers["Content-Encoding"] = encoding;
      response.writeHead(200, headers).end(request.method === "HEAD" ? undefined : sent);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, resolve);
  });
  const shownHost = host.includes(":") ? `[${host}]` : host;
  return {
    url: `http://${shownHost}:${server.address().port}/`,
    missing,
    hanging,
    close: () => {
      stalled.splice(0).forEach((r) => r.destroy());
      server.closeAllConnections();
      return new Promise((r) => server.close(r));
    },
  };
}
