// What the page's browser tests share: the paths, the golden cases, key scripts as key presses,
// PNGs, the replay tool's captures, and a browser with a page per test in a context of its own
// (its own storage and service worker, so that one test's offline copy never serves another).
//
// VELMORANCE_SITE: the built site (build-web/site); VELMORANCE_BUILD: a native build tree with
// velmorance-replay and demo/.
import { after, before } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { PNG } from "pngjs";
import { serve } from "./static_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const top = resolve(here, "../..");
export const site = resolve(process.env.VELMORANCE_SITE || join(top, "build-web/site"));
export const native = resolve(process.env.VELMORANCE_BUILD || join(top, "build"));
export const golden = join(top, "tests/golden");
export const demo = join(native, "demo");

// The golden cases on the demo data, read from the golden replay test's table so that both run the same
// scripts: {"name", Data::Demo, "adapter", "keys" "more keys"}.
export function goldenCases() {
  const source = readFileSync(join(top, "tests/support/golden_cases.h"), "utf8");
  const cases = [];
  const pattern = /\{"([\w-]+)",\s*Data::(\w+),\s*"(\w+)",\s*((?:"[^"]*"\s*)+)\}/g;
  for (const m of source.matchAll(pattern)) {
    if (m[2] !== "Demo") continue;
    const keys = [...m[4].matchAll(/"([^"]*)"/g)].map((s) => s[1]).join("");
    cases.push({ name: m[1], adapter: m[3], keys });
  }
  return cases;
}

// A key script as puppeteer's key presses: names in braces, "{{" for a brace, characters.
// A script name's key as the page names it, read from the program's one table of key names
// (screen/key_names.cpp); a key whose page name is empty there keeps its script name (F5).
const PRESS = (() => {
  const source = readFileSync(join(top, "screen/key_names.cpp"), "utf8");
  const names = {};
  for (const m of source.matchAll(/\.script = "(\w+)", \.page = "(\w*)"/g)) names[m[1]] = m[2] || m[1];
  assert.ok(names.Left && names.Enter, "no key names read from screen/key_names.cpp");
  return names;
})();
export function scriptKeys(script) {
  const keys = [];
  for (let i = 0; i < script.length; ++i) {
    if (script[i] === "{" && script[i + 1] === "{") {
      keys.push({ type: "{" });
      ++i;
    } else if (script[i] === "{") {
      const close = script.indexOf("}", i);
      const name = script.slice(i + 1, close);
      keys.push({ press: PRESS[name] || name });
      i = close;
    } else {
      keys.push({ type: script[i] });
    }
  }
  return keys;
}

export function readPng(path) {
  const png = PNG.sync.read(readFileSync(path));
  return { width: png.width, height: png.height, rgba: png.data };
}

// The screen's own pixels (palette indices, in base64) as RGBA, through the page's palette.
export function indicesToRgba(frame, palette) {
  const rgba = Buffer.alloc(frame.width * frame.height * 4);
  Buffer.from(frame.indices, "base64").forEach((index, i) => {
    const c = (index & 15) * 4;
    rgba[i * 4] = palette[c];
    rgba[i * 4 + 1] = palette[c + 1];
    rgba[i * 4 + 2] = palette[c + 2];
    rgba[i * 4 + 3] = 255;
  });
  return rgba;
}

export function assertSamePixels(actual, expected, what) {
  assert.equal(`${actual.width}x${actual.height}`, `${expected.width}x${expected.height}`, `${what}: size`);
  const a = Buffer.from(actual.rgba), b = Buffer.from(expected.rgba);
  if (!a.equals(b)) {
    let first = 0;
    while (first < a.length && a[first] === b[first]) ++first;
    const pixel = Math.floor(first / 4);
    assert.fail(`${what}: pixel (${pixel % actual.width}, ${Math.floor(pixel / actual.width)}) differs`);
  }
}

// The replay tool's last capture for a key script on the demo data.
export function replayCapture(keys, adapter = "ega") {
  const out = mkdtempSync(join(tmpdir(), "velmorance-replay-"));
  try {
    execFileSync(join(native, "velmorance-replay"), ["--dir", demo, "--adapter", adapter, "--keys", keys, "--out", out]);
    return { png: readPng(join(out, "last.png")), text: readFileSync(join(out, "last.txt"), "utf8") };
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}

export const trimText = (text) => text.split("\n").map((l) => l.replace(/\s+$/, "")).join("\n").replace(/\n+$/, "");

export const idle = (page) => page.evaluate(() => window.velmoranceTest.idle());
export const screenText = (page) => page.evaluate(() => window.velmoranceTest.text());
export const statusText = (page) => page.$eval("#status", (e) => e.textContent);

export async function frameRgba(page) {
  const f = await page.evaluate(() => window.velmoranceTest.frame());
  return { width: f.width, height: f.height, rgba: Buffer.from(f.rgba, "base64") };
}

export async function typeScript(page, script) {
  for (const key of scriptKeys(script)) {
    if (key.press) await page.keyboard.press(key.press);
    else await page.keyboard.type(key.type);
  }
}

export const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// One browser for a file's tests, launched before them on a profile of its own, and a page per
// test: env.openPage(hash, options) opens the site at `hash` in a fresh context and waits for
// its first screen (options: viewport, touch, started: false to not wait, errors: true for a
// page whose console errors are expected, beforeLoad: a script run before the page's own).
// After the tests, no page may have shown an unexpected console error.
export function useBrowser(launch) {
  const env = { browser: null, server: null, consoleErrors: [] };
  let profile;
  before(async () => {
    for (const needed of [join(site, "index.html"), join(site, "sw.js"), join(native, "velmorance-replay"), join(demo, "DJ87N.DJA")]) {
      assert.ok(existsSync(needed), `missing ${needed}: run ./dev web (and the native build) first`);
    }
    env.server = await serve(site);
    profile = mkdtempSync(join(tmpdir(), "velmorance-browser-"));
    env.browser = await launch(profile);
  });
  after(async () => {
    if (env.browser) await env.browser.close();
    if (env.server) await env.server.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
    assert.deepEqual(env.consoleErrors, [], "console errors on the page");
  });
  env.openPage = async (hash = "", options = {}) => {
    const context = await env.browser.createBrowserContext();
    const page = await context.newPage();
    const viewport = options.viewport || { width: 1024, height: 800 };
    await page.setViewport(options.touch ? { ...viewport, hasTouch: true, isMobile: true } : viewport);
    if (!options.errors) {
      page.on("console", (m) => { if (m.type() === "error") env.consoleErrors.push(`${page.url()}: ${m.text()}`); });
      page.on("pageerror", (e) => env.consoleErrors.push(`${page.url()}: ${e.message}`));
    }
    if (options.beforeLoad) await page.evaluateOnNewDocument(options.beforeLoad);
    await page.goto(`${options.server ? options.server.url : env.server.url}${hash}`, { waitUntil: "load" });
    const close = page.close.bind(page);
    page.close = async () => { await close(); await context.close(); };
    if (options.started === false) return page;
    await page.waitForFunction(() => window.velmoranceTest && window.velmoranceTest.shown());
    await idle(page);
    return page;
  };
  return env;
}
