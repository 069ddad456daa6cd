// The page in headless chromium, driven by puppeteer-core, served from the loopback address:
// - the golden key scripts typed into the page give, at every key taken and at the end, the
//   screen's own pixels of the golden captures (tests/golden/), and the text of the last one;
// - a folder of the user's own year files given to the folder input reaches its year list;
// - a link with a key script (braces raw or percent-encoded) reaches the replay tool's screen
//   for those keys, and the page's own link to that screen types the same keys;
// - PrintScreen downloads a PNG with the replay tool's capture's pixels;
// - and no page shows a console error.
//
// VELMORANCE_SITE: the built site (build-web/site); VELMORANCE_BUILD: a native build tree with
// velmorance-replay and demo/; CHROMIUM: the browser (/usr/bin/chromium).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { PNG } from "pngjs";
import { launchChromium } from "./chromium.mjs";
import { serve } from "./static_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const top = resolve(here, "../..");
const site = resolve(process.env.VELMORANCE_SITE || join(top, "build-web/site"));
const native = resolve(process.env.VELMORANCE_BUILD || join(top, "build"));
const golden = join(top, "tests/golden");
const demo = join(native, "demo");

// The golden cases on the demo data, read from the golden replay test so that both run the same
// scripts: {"name", Data::Demo, "adapter", "keys" "more keys"}.
function goldenCases() {
  const source = readFileSync(join(top, "tests/golden_replay_test.cpp"), "utf8");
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
const PRESS = { Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight", PgUp: "PageUp",
                PgDn: "PageDown", Esc: "Escape", Bksp: "Backspace", Ins: "Insert", Del: "Delete" };
function scriptKeys(script) {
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

function readPng(path) {
  const png = PNG.sync.read(readFileSync(path));
  return { width: png.width, height: png.height, rgba: png.data };
}

// The screen's own pixels (palette indices) as RGBA, through the page's palette.
function indicesToRgba(frame, palette) {
  const rgba = Buffer.alloc(frame.width * frame.height * 4);
  frame.indices.forEach((index, i) => {
    const c = (index & 15) * 4;
    rgba[i * 4] = palette[c];
    rgba[i * 4 + 1] = palette[c + 1];
    rgba[i * 4 + 2] = palette[c + 2];
    rgba[i * 4 + 3] = 255;
  });
  return rgba;
}

function assertSamePixels(actual, expected, what) {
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
function replayCapture(keys, adapter = "ega") {
  const out = mkdtempSync(join(tmpdir(), "velmorance-replay-"));
  try {
    execFileSync(join(native, "velmorance-replay"), ["--dir", demo, "--adapter", adapter, "--keys", keys, "--out", out]);
    return { png: readPng(join(out, "last.png")), text: readFileSync(join(out, "last.txt"), "utf8") };
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}

const trimText = (text) => text.split("\n").map((l) => l.replace(/\s+$/, "")).join("\n").replace(/\n+$/, "");

let browser, server, profile;
const consoleErrors = [];

async function openPage(hash = "") {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  page.on("console", (m) => { if (m.type() === "error") consoleErrors.push(`${page.url()}: ${m.text()}`); });
  page.on("pageerror", (e) => consoleErrors.push(`${page.url()}: ${e.message}`));
  await page.goto(`${server.url}${hash}`, { waitUntil: "load" });
  await page.waitForFunction(() => window.velmoranceTest && window.velmoranceTest.frame() !== null);
  await idle(page);
  return page;
}

const idle = (page) => page.evaluate(() => window.velmoranceTest.idle());

async function frameRgba(page) {
  const f = await page.evaluate(() => window.velmoranceTest.frame());
  return { width: f.width, height: f.height, rgba: Buffer.from(f.rgba) };
}

async function typeScript(page, script) {
  for (const key of scriptKeys(script)) {
    if (key.press) await page.keyboard.press(key.press);
    else await page.keyboard.type(key.type);
  }
}

before(async () => {
  for (const needed of [join(site, "index.html"), join(native, "velmorance-replay"), join(demo, "DJ87N.DJA")]) {
    assert.ok(existsSync(needed), `missing ${needed}: run ./dev web (and the native build) first`);
  }
  server = await serve(site);
  profile = mkdtempSync(join(tmpdir(), "velmorance-chromium-"));
  browser = await launchChromium(profile);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
  assert.deepEqual(consoleErrors, [], "console errors on the page");
});

describe("golden key scripts typed into the page", () => {
  const cases = goldenCases();
  test("the golden replay test names its demo cases", () => assert.ok(cases.length >= 5, JSON.stringify(cases)));
  for (const c of cases) {
    test(c.name, async () => {
      const page = await openPage(c.adapter === "ega" ? "" : `#adapter=${c.adapter}`);
      await page.evaluate(() => window.velmoranceTest.startRecording());
      await typeScript(page, c.keys);
      await idle(page);
      const palette = await page.evaluate(() => window.velmoranceTest.palette());
      const frames = await page.evaluate(() => window.velmoranceTest.recorded());
      const dir = join(golden, c.name);
      const names = readdirSync(dir).filter((n) => n.endsWith(".png")).sort();
      assert.equal(frames.length, names.length, `captures of ${c.name}: ${names.join(" ")}`);
      // NNNN.png sort before last.png, as the frames come: one at each key taken, then the end.
      names.forEach((name, i) => {
        assertSamePixels({ ...frames[i], rgba: indicesToRgba(frames[i], palette) }, readPng(join(dir, name)),
                         `${c.name}/${name}`);
      });
      const text = await page.evaluate(() => window.velmoranceTest.text());
      assert.equal(text, trimText(readFileSync(join(dir, "last.txt"), "utf8")), `${c.name}: the text twin`);
      assert.deepEqual(await page.evaluate(() => window.velmoranceTest.state()),
                       { running: false, ended: 0, folder: "/demo" });
      await page.close();
    });
  }
});

describe("a link with a key script", () => {
  const script = "{Enter}7{Enter}{Enter}D";
  let expected;
  before(() => { expected = replayCapture(script); });

  for (const [form, hash] of [["raw braces", `#keys=${script}`], ["percent-encoded", `#keys=${encodeURIComponent(script)}`]]) {
    test(`reaches the 60-day plot (${form})`, async () => {
      const page = await openPage(hash);
      assertSamePixels(await frameRgba(page), expected.png, hash);
      assert.equal(await page.evaluate(() => window.velmoranceTest.text()), trimText(expected.text));
      assert.equal(await page.evaluate(() => window.velmoranceTest.keysSoFar()), script);
      await page.close();
    });
  }

  test("the page's own link types the keys so far", async () => {
    const page = await openPage();
    await typeScript(page, script);
    await idle(page);
    await page.click("#copy-link");
    const link = await page.evaluate(() => window.velmoranceTest.linkTo(window.velmoranceTest.keysSoFar()));
    assert.match(link, /#keys=\{Enter\}7\{Enter\}\{Enter\}D$/);
    await page.waitForFunction(() => /Link/.test(document.getElementById("status").textContent));
    const again = await openPage(link.slice(link.indexOf("#")));
    assertSamePixels(await frameRgba(again), expected.png, link);
    await page.close();
    await again.close();
  });

  test("a script with an unknown key name says so and types nothing", async () => {
    const page = await openPage("#keys={Enter}{Nope}");
    assert.match(await page.$eval("#status", (e) => e.textContent), /unknown key name \{Nope\}/);
    assert.match(await page.evaluate(() => window.velmoranceTest.text()), /Hit any key to continue/);
    await page.close();
  });
});

test("PrintScreen downloads the replay tool's capture", async () => {
  const script = " 7{Enter} W{Left}";
  const expected = replayCapture(script);
  const downloads = mkdtempSync(join(tmpdir(), "velmorance-downloads-"));
  try {
    const page = await openPage();
    const session = await page.createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await typeScript(page, script);
    await idle(page);
    await page.keyboard.press("PrintScreen");
    const file = join(downloads, "velmorance-001.png");
    for (let i = 0; i < 100 && !existsSync(file); ++i) await new Promise((r) => setTimeout(r, 50));
    assertSamePixels(readPng(file), expected.png, "the downloaded PNG");
    await page.close();
  } finally {
    rmSync(downloads, { recursive: true, force: true });
  }
});

test("a folder of one's own year files reaches its year list", async () => {
  const folder = mkdtempSync(join(tmpdir(), "velmorance-own-"));
  try {
    for (const name of ["DJ84.DJA", "VOL84.DJA", "DJ86N.DJA", "VOL86N.DJA"]) copyFileSync(join(demo, name), join(folder, name));
    const page = await openPage();
    const input = await page.$("#folder-input");
    await input.uploadFile(folder);
    await page.waitForFunction(() => window.velmoranceTest.state().folder === "/own");
    await page.waitForFunction(() => /following years/.test(window.velmoranceTest.text()));
    await idle(page);
    const text = await page.evaluate(() => window.velmoranceTest.text());
    assert.match(text, /Data for the following years has been found:\n +1 +1984\n +2 +1986\n/);
    assert.doesNotMatch(text, /1987/);
    // The user's data, browsed: the first year's 52-week plot.
    await typeScript(page, "1{Enter} W");
    await idle(page);
    assert.match(await page.evaluate(() => window.velmoranceTest.text()), /52-Week Plot/i);
    await page.close();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test("the run ended by X can be started again", async () => {
  const page = await openPage();
  await typeScript(page, " 7{Enter} Lx");
  await idle(page);
  assert.equal(await page.$eval("#restart", (e) => e.hidden), false);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.velmoranceTest.state().running);
  await idle(page);
  assert.match(await page.evaluate(() => window.velmoranceTest.text()), /Hit any key to continue/);
  assert.equal(await page.$eval("#restart", (e) => e.hidden), true);
  await page.close();
});
