// The user's own files in the page: a folder searched with its subfolders, the status naming
// what became year files and user files and what was passed over and why, a warning for a year
// file whose values are not a year file's (the data tool's checks), "Demo data" back to the
// bundled set, and files given while the page loads kept until it is ready.
//
// VELMORANCE_SITE: the built site (build-web/site); VELMORANCE_BUILD: a native build tree with
// demo/; CHROMIUM: the browser (/usr/bin/chromium).
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium } from "./chromium.mjs";
import { idle, typeScript } from "./page_support.mjs";
import { serve } from "./static_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const top = resolve(here, "../..");
const site = resolve(process.env.VELMORANCE_SITE || join(top, "build-web/site"));
const demo = join(resolve(process.env.VELMORANCE_BUILD || join(top, "build")), "demo");

let browser, server, profile, folder;
const consoleErrors = [];

// A folder as a user might give it: the good pairs in a subfolder, and beside them what the
// page must pass over or warn about.
function makeFolder() {
  const dir = mkdtempSync(join(tmpdir(), "velmorance-own-"));
  mkdirSync(join(dir, "data", "1984"), { recursive: true });
  for (const name of ["DJ84.DJA", "VOL84.DJA"]) copyFileSync(join(demo, name), join(dir, "data", "1984", name));
  for (const name of ["DJ86N.DJA", "VOL86N.DJA"]) copyFileSync(join(demo, name), join(dir, "data", name));
  // 1987's prices with a value that is no number (a NaN at week 1's first price), the size kept.
  const prices = readFileSync(join(demo, "DJ87N.DJA"));
  prices.writeUInt32LE(0xFFFFFFFF, 160);
  writeFileSync(join(dir, "DJ87N.DJA"), prices);
  copyFileSync(join(demo, "VOL87N.DJA"), join(dir, "VOL87N.DJA"));
  writeFileSync(join(dir, "EMPTY.DAT"), "");
  writeFileSync(join(dir, "DJ88N.DJA"), readFileSync(join(demo, "DJ88N.DJA")).subarray(1));  // a byte short
  writeFileSync(join(dir, "DJ50N.DJA"), Buffer.alloc(320));
  writeFileSync(join(dir, "AVG10.DAT"), "1200.5, 1210\r\n1190 1185.25\r\n");
  writeFileSync(join(dir, "JUNK.BIN"), Buffer.from(Array.from({ length: 4000 }, (_, i) => (i * 7919) % 256)));
  writeFileSync(join(dir, "data", "AVG10.DAT"), "1\r\n");  // the same name again, deeper down
  return dir;
}

before(async () => {
  for (const needed of [join(site, "index.html"), join(demo, "DJ87N.DJA")]) {
    assert.ok(existsSync(needed), `missing ${needed}: run ./dev web (and the native build) first`);
  }
  folder = makeFolder();
  server = await serve(site);
  profile = mkdtempSync(join(tmpdir(), "velmorance-chromium-"));
  browser = await launchChromium(profile);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  for (const dir of [profile, folder]) if (dir) rmSync(dir, { recursive: true, force: true });
  assert.deepEqual(consoleErrors, [], "console errors on the page");
});

// A page in a browser context of its own (no service worker of another test serves it); with
// `holdWasm` its program's code is held back until the promise resolves.
async function openPage(holdWasm) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  page.on("pageerror", (e) => consoleErrors.push(e.message));
  page.on("console", (m) => { if (m.type() === "error") consoleErrors.push(m.text()); });
  if (holdWasm) {
    await page.setRequestInterception(true);
    page.on("request", async (request) => {
      if (request.url().endsWith(".wasm")) await holdWasm;
      request.continue();
    });
  }
  await page.goto(server.url, { waitUntil: holdWasm ? "domcontentloaded" : "load" });
  if (!holdWasm) await page.waitForFunction(() => window.velmoranceTest && window.velmoranceTest.frame() !== null);
  return page;
}

const status = (page) => page.$eval("#status", (e) => e.textContent);
const screenText = (page) => page.evaluate(() => window.velmoranceTest.text());

test("a folder with subfolders: what was loaded, passed over and doubtful, said before a year is shown", async () => {
  const page = await openPage();
  await (await page.$("#folder-input")).uploadFile(folder);
  await page.waitForFunction(() => /following years/.test(window.velmoranceTest.text()));
  const said = await status(page);
  for (const expected of [
    /^Loaded from velmorance-own-\w+: 6 year files \(DJ84\.DJA, DJ86N\.DJA, DJ87N\.DJA, VOL84\.DJA, VOL86N\.DJA, VOL87N\.DJA\) and 1 user file \(AVG10\.DAT\); they stay in this browser\./,
    /EMPTY\.DAT \(empty\)/,
    /DJ88N\.DJA \(wrong size: 8479 bytes, not a whole number of its 160-byte records\)/,
    /DJ50N\.DJA \(not a year file name the program reads: DJ or VOL, the year's two digits, N for the long layout, \.DJA\)/,
    /JUNK\.BIN \(not named like a year file, and not text as a user file is\)/,
    /velmorance-own-\w+\/data\/AVG10\.DAT \(the same name as velmorance-own-\w+\/AVG10\.DAT, which was taken\)/,
    /Warning: DJ87N\.DJA does not hold what a year file holds \(week 1: 1 value not finite or negative, the first Monday 09:30: nan\); what it shows may be wrong\./,
  ]) {
    assert.match(said, expected);
  }
  assert.doesNotMatch(said, / {2}/, "no double space");
  // The year list: the pairs from the subfolders too, and not 1988 (its price file passed over).
  const text = await screenText(page);
  assert.match(text, /Data for the following years has been found:\n +1 +1984\n +2 +1986\n +3 +1987\n/);
  assert.doesNotMatch(text, /1988/);

  // Back to the bundled set: its title, then its year list.
  assert.equal(await page.$eval("#demo-data", (e) => e.hidden), false);
  await page.click("#demo-data");
  await page.waitForFunction(() => window.velmoranceTest.state().folder === "/demo" && /Hit any key/.test(window.velmoranceTest.text()));
  await page.keyboard.press(" ");
  await page.waitForFunction(() => /following years/.test(window.velmoranceTest.text()));
  assert.match(await screenText(page), / 1989\n/);
  assert.equal(await page.$eval("#demo-data", (e) => e.hidden), true);
  await page.browserContext().close();
});

test("files given while the page loads wait until it is ready", async () => {
  let release;
  const page = await openPage(new Promise((r) => { release = r; }));
  await page.waitForSelector("#files-input");
  const names = ["DJ84.DJA", "VOL84.DJA", "DJ86N.DJA", "VOL86N.DJA"];
  await (await page.$("#files-input")).uploadFile(...names.map((n) => join(demo, n)));
  await page.waitForFunction(() => /wait until the page has loaded/.test(document.getElementById("status").textContent));
  release();
  await page.waitForFunction(() => window.velmoranceTest && /following years/.test(window.velmoranceTest.text()));
  assert.match(await screenText(page), / 1 +1984\n +2 +1986\n/);
  assert.match(await status(page), /^Loaded: 4 year files \(DJ84\.DJA, DJ86N\.DJA, VOL84\.DJA, VOL86N\.DJA\); they stay in this browser\.$/);
  await page.browserContext().close();
});

test("no files given: said so, with the way back to the demo data", async () => {
  const page = await openPage();
  const empty = mkdtempSync(join(tmpdir(), "velmorance-none-"));
  try {
    await (await page.$("#folder-input")).uploadFile(empty);
    await page.waitForFunction(() => /No files were given/.test(document.getElementById("status").textContent));
    assert.match(await status(page), /“Demo data” for the bundled set/);
    assert.equal(await page.$eval("#demo-data", (e) => e.hidden), false);
  } finally {
    rmSync(empty, { recursive: true, force: true });
    await page.browserContext().close();
  }
});

test("files without a year file leave the run shown as it was; a user file alone joins it for F2", async () => {
  const page = await openPage();
  const dir = mkdtempSync(join(tmpdir(), "velmorance-no-year-"));
  try {
    writeFileSync(join(dir, "DJ88N.DJA"), "");
    writeFileSync(join(dir, "DJ86N.DJA"), readFileSync(join(demo, "DJ86N.DJA")).subarray(1));
    writeFileSync(join(dir, "MINE.DAT"), "2300\r\n2350\r\n2400\r\n");
    await typeScript(page, " 7{Enter}{Enter}W");
    await idle(page);
    const plot = await screenText(page);
    assert.match(plot, /52-Week Plot/);

    await (await page.$("#files-input")).uploadFile(join(dir, "DJ88N.DJA"), join(dir, "DJ86N.DJA"));
    await page.waitForFunction(() => /No year files/.test(document.getElementById("status").textContent));
    assert.match(await status(page), /^No year files: the screen stays as it was\. Passed over: DJ86N\.DJA \(wrong size: \d+ bytes, not a whole number of its \d+-byte records\); DJ88N\.DJA \(empty\)\.$/);
    await idle(page);
    assert.equal(await screenText(page), plot, "the plot as it was");
    assert.equal(await page.evaluate(() => window.velmoranceTest.state().folder), "/demo");
    assert.equal(await page.evaluate(() => window.velmoranceTest.state().running), true);

    await (await page.$("#files-input")).uploadFile(join(dir, "MINE.DAT"));
    await page.waitForFunction(() => /added to the files shown/.test(document.getElementById("status").textContent));
    assert.equal(await status(page), "MINE.DAT added to the files shown: F2 lays it over a plot.");
    assert.equal(await screenText(page), plot, "the plot as it was");
    await typeScript(page, "{F2}1987{Enter}w");
    await idle(page);
    await typeScript(page, "MINE.DAT{Enter}");
    await idle(page);
    assert.doesNotMatch(await screenText(page), /not found/);
    assert.match(await page.evaluate(() => location.hash), /&file=MINE\.DAT&year=1987&kind=weekly/);
  } finally {
    rmSync(dir, { recursive: true, force: true });
    await page.browserContext().close();
  }
});
