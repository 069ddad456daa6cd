// Serves the built site on this machine, compressed as a host should serve it (brotli or gzip,
// whichever the browser accepts), on the loopback address only.
//
//   node web/serve.mjs [--port N] [SITE]     (SITE: build-web/site by default; port 8000)
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { serve } from "./tests/static_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
let options;
try {
  options = parseArgs({ options: { port: { type: "string", default: "8000" } }, allowPositionals: true });
} catch (e) {
  console.error(`serve.mjs: ${e.message}\nusage: node web/serve.mjs [--port N] [SITE]`);
  process.exit(2);
}
const port = Number(options.values.port);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve.mjs: --port takes a port number (0 to 65535), not "${options.values.port}"`);
  process.exit(2);
}
const site = resolve(options.positionals[0] || join(here, "../build-web/site"));
if (!existsSync(join(site, "index.html"))) {
  console.error(`serve.mjs: ${site} holds no index.html: build the site first (./dev web)`);
  process.exit(1);
}
try {
  const server = await serve(site, { port });
  console.log(`Serving ${site} at ${server.url} (compressed; Ctrl+C stops)`);
} catch (e) {
  console.error(`serve.mjs: cannot listen on 127.0.0.1:${port}: ${e.message}`);
  process.exit(1);
}
