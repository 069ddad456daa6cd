// A static file server on the loopback address, for the page's tests: serves one folder's files
// (no listing, nothing outside the folder), on a port the system picks. `missing` names files
// it answers 404 for, `hanging` files it never answers, as a broken or stalled host would.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

export async function serve(root) {
  const missing = new Set(), hanging = new Set();
  const stalled = [];
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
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
    try {
      if (missing.has(name)) throw new Error("missing");
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-cache" }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    missing,
    hanging,
    close: () => {
      stalled.splice(0).forEach((r) => r.destroy());
      server.closeAllConnections();
      return new Promise((r) => server.close(r));
    },
  };
}
